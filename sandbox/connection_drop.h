#pragma once

// Dropping a server connection from inside a request handler, for the fault
// "drop_connection". The HTTP library hides the socket, so it is found by its ports.
namespace kavron::sandbox {

// Shuts down (both ways) the TCP socket of this process whose local port is local_port
// and whose peer's port is remote_port. The library then fails to write its answer and
// closes the connection; its threads must have SIGPIPE blocked. False when no such
// socket is open.
bool ShutDownConnection(int local_port, int remote_port);

// Shuts down the socket of a TLS connection given as its file descriptor.
void ShutDownSocket(int fd);

}  // namespace kavron::sandbox
