#include "sandbox/connection_drop.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace kavron::sandbox {

namespace {

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// The local and the peer's port of a connected socket; false for anything else.
bool PortsOf(int fd, int& local_port, int& remote_port) {
  sockaddr_storage local{};
  sockaddr_storage remote{};
  socklen_t local_size = sizeof local;
  socklen_t remote_size = sizeof remote;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0 ||
      getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remote_size) != 0) {
    return false;
  }
  local_port = PortOf(local);
  remote_port = PortOf(remote);
  return true;
}

// Calls visit with every open file descriptor of this process until it returns false.
template <typename Visit>
void ForEachOpenFd(Visit visit) {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    int fd = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), fd);
    if (error != std::errc() || end != name.data() + name.size() || fd == dirfd(folder)) continue;
    if (!visit(fd)) break;
  }
  closedir(folder);
}

}  // namespace

bool ShutDownConnection(int local_port, int remote_port) {
  bool found = false;
  ForEachOpenFd([&](int fd) {
    int local = 0;
    int remote = 0;
    found = PortsOf(fd, local, remote) && local == local_port && remote == remote_port;
    if (found) ShutDownSocket(fd);
    return !found;
  });
  return found;
}

void EndReadingOnPort(int local_port) {
  ForEachOpenFd([&](int fd) {
    int local = 0;
    int remote = 0;
    if (PortsOf(fd, local, remote) && local == local_port) shutdown(fd, SHUT_RD);
    return true;
  });
}

void ShutDownSocket(int fd) { shutdown(fd, SHUT_RDWR); }

}  // namespace kavron::sandbox
