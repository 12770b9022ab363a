#pragma once

#include <chrono>
#include <filesystem>

namespace kavron::testing {

// How a server ended a kept-alive connection that a client left idle after one request.
struct IdleClose {
  bool ended = false;                 // the connection ended (FIN) within the wait
  bool close_notify = false;          // TLS: the server's close_notify came before the end
  std::chrono::milliseconds after{};  // from the end of the reply to the end of the connection
};

// Connects to 127.0.0.1:port (over TLS, trusting ca_file, when ca_file is not empty),
// sends one GET, reads the whole reply and waits up to `wait` for the server to end the
// connection. Any other byte from the server ends the wait with ended false.
IdleClose AwaitIdleClose(int port, const std::filesystem::path& ca_file, std::chrono::seconds wait);

}  // namespace kavron::testing
