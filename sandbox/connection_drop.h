#pragma once

// Ending server connections that the HTTP library hides: for the fault
// "drop_connection", and so that stopping need not wait for idle kept-alive
// connections. The sockets are found by their ports.
namespace kavron::sandbox {

// Shuts down (both ways) the TCP socket of this process whose local port is local_port
// and whose peer's port is remote_port. The library then fails to write its answer and
// closes the connection; its threads must have SIGPIPE blocked. False when no such
// socket is open.
bool ShutDownConnection(int local_port, int remote_port);

// Shuts down the socket of a TLS connection given as its file descriptor.
void ShutDownSocket(int fd);

// Shuts down the reading side of every connected TCP socket of this process whose local
// port is local_port: an idle kept-alive connection then ends at once, while a request
// in progress can still write its answer.
void EndReadingOnPort(int local_port);

}  // namespace kavron::sandbox
