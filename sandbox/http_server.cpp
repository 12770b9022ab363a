/*
 * Runs a loop thread that owns the connections and worker threads that see only whole requests.
 * Read gathers bytes until TakeRequest can queue a job; a worker runs the handler, puts the reply
 * in done_ and writes to the eventfd; OnWake then leads through Answered and Send to Write, which
 * closes the connection or goes back to reading. Jobs and replies cross threads under mutex_ and
 * name a connection by id, so connections_ and deadlines_ need no lock. Many of these calls can
 * end in Close, which destroys the Connection, so callers return straight after them.
 */
#include "sandbox/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <optional>

#include "platform/error.h"
#include "sandbox/http_status.h"

namespace kavron::sandbox {

namespace {

constexpr std::size_t kMaxHead = 64 * 1024;               // larger: 431
constexpr std::chrono::seconds kWriteDeadline{60};        // for an answer to go out whole
constexpr std::uint64_t kWakeId = 0;                      // epoll data of the eventfd
constexpr std::uint64_t kFirstConnectionId = 1ULL << 32;  // below: listeners by index + 1
constexpr std::size_t kAcceptsPerTurn = 64;               // so a flood of connections shares the loop
constexpr std::size_t kReadChunk = 16 * 1024;

// A peer that goes away mid-answer must not kill the process (OpenSSL writes with
// write(), which raises SIGPIPE on a closed connection).
void BlockSigpipe() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}

// port goes in as the wish and comes out as the port bound, which differs when it was 0; on
// failure it is left alone and the result is -1. Both casts look at the same storage, and the
// family whose parser accepts the address decides.
int OpenListener(const std::string& address, int& port) {
  sockaddr_storage storage{};
  socklen_t size = 0;
  int family = AF_INET;
  if (auto* v4 = reinterpret_cast<sockaddr_in*>(&storage); inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<std::uint16_t>(port));
    size = sizeof(sockaddr_in);
  } else if (auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
             inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<std::uint16_t>(port));
    size = sizeof(sockaddr_in6);
    family = AF_INET6;
  } else {
    return -1;
  }
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // SO_REUSEADDR only: SO_REUSEPORT would let a second sandbox share the port silently.
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Without this an IPv6 wildcard listener could also claim the IPv4 side of the port, and a
  // separate IPv4 listener on it would fail to bind.
  if (family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  if (bind(fd, reinterpret_cast<sockaddr*>(&storage), size) != 0 || listen(fd, SOMAXCONN) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &size) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&storage)->sin_port
                                 : reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
  return fd;
}

std::string Serialized(const HttpReply& reply, bool head_only, bool close_after) {
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(ReasonPhrase(reply.status)) + "\r\n";
  if (!reply.content_type.empty()) out += "Content-Type: " + reply.content_type + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  // A 1xx, 204 or 304 answer has no body, and says no length.
  const bool bodiless = reply.status < 200 || reply.status == 204 || reply.status == 304;
  if (!bodiless) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  if (close_after) out += "Connection: close\r\n";
  out += "\r\n";
  // A HEAD answer still states the length its body would have: a 5-byte body gives
  // "Content-Length: 5" and nothing after the blank line.
  if (!bodiless && !head_only) out += reply.body;
  return out;
}

HttpReply TextReply(int status, const std::string& text) {
  return {.status = status, .content_type = "text/plain; charset=utf-8", .headers = {}, .body = text};
}

}  // namespace

// What the loop thread keeps about one socket. The state decides what an epoll event or an expired
// deadline means; in kServing the connection has neither, since its request is with a worker.
struct HttpServer::Connection {
  enum class State {
    kReading,  // waiting for a request, or receiving one
    kServing,  // a worker has its request
    kHolding,  // the answer waits for its delay
    kWriting,  // the answer goes out
  };

  Connection(std::uint64_t connection_id, int socket) : id(connection_id), fd(socket) {}
  // SSL_set_fd leaves the descriptor to the caller, so SSL_free does not close it; it is closed
  // here, after the SSL object that uses it.
  ~Connection() {
    if (ssl != nullptr) SSL_free(ssl);
    close(fd);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::uint64_t id;
  const int fd;
  std::size_t listener = 0;
  SSL* ssl = nullptr;  // over HTTPS
  State state = State::kReading;
  std::uint32_t watched = 0;  // the epoll events it is registered for; 0: not registered
  std::optional<Clock::time_point> deadline;

  // Reading.
  std::string in;          // bytes read and not yet taken as a request
  HeadScan scan;           // of the head at the front of in
  bool started = false;    // a request has begun to come (or the TLS handshake)
  bool peer_done = false;  // the peer has sent all it will
  std::optional<RequestHead> head;
  std::size_t head_size = 0;

  // Answering.
  bool head_only = false;    // a HEAD request: no body goes out
  bool close_after = false;  // closed once the answer is out
  bool drop = false;         // closed instead of answered
  HttpReply held;            // the answer while it waits for its delay
  std::string out;
  std::size_t sent = 0;
};

HttpServer::HttpServer(HttpServerOptions options, Handler handler)
    : options_(options), handler_(std::move(handler)), next_id_(kFirstConnectionId) {}

HttpServer::~HttpServer() {
  Stop();
  for (const ListenSocket& listener : listeners_) {
    if (listener.fd >= 0) close(listener.fd);
  }
}

int HttpServer::Listen(const std::string& address, int port, std::shared_ptr<const TlsContext> tls) {
  // The loop thread reads listeners_ without a lock, which holds only because the vector no longer
  // grows once Start has run.
  if (started_ || stopped_) throw std::logic_error("HttpServer::Listen after Start");
  const int fd = OpenListener(address, port);
  if (fd < 0) return 0;
  listeners_.push_back({fd, std::move(tls)});
  return port;
}

void HttpServer::Start() {
  if (started_ || stopped_) return;
  started_ = true;
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epoll_ < 0 || wake_ < 0) throw Error(std::string("The sandbox cannot wait on its sockets: ") + strerror(errno));
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = kWakeId;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    event.data.u64 = i + 1;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, listeners_[i].fd, &event);
  }
  for (std::size_t i = 0; i < options_.workers; ++i) workers_.emplace_back([this] { Work(); });
  loop_ = std::thread([this] { Loop(); });
}

void HttpServer::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (started_) {
    {
      const std::lock_guard lock(mutex_);
      stop_asked_ = true;
    }
    Wake();
    // The loop ends only when its last connection is gone, which can take a worker's answer, so
    // the workers are told to end after this join. The eventfd is closed later still, because a
    // worker may be writing to it.
    loop_.join();
    {
      const std::lock_guard lock(mutex_);
      workers_end_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    close(wake_);
    close(epoll_);
  }
  for (ListenSocket& listener : listeners_) {
    if (listener.fd >= 0) close(listener.fd);
    listener.fd = -1;
  }
}

void HttpServer::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
}

void HttpServer::Work() {
  BlockSigpipe();
  for (;;) {
    std::pair<std::uint64_t, HttpRequest> job;
    {
      std::unique_lock lock(mutex_);
      work_ready_.wait(lock, [this] { return workers_end_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    HttpReply reply;
    // The handler runs without the lock, so that several can overlap and the loop can queue more
    // meanwhile. An exception leaving this thread would end the process, so each one becomes a
    // 500.
    try {
      reply = handler_(job.second);
    } catch (const std::exception& error) {
      reply = TextReply(500, std::string("Internal sandbox error: ") + error.what());
    } catch (...) {
      reply = TextReply(500, "Internal sandbox error: unknown error");
    }
    {
      const std::lock_guard lock(mutex_);
      done_.emplace_back(job.first, std::move(reply));
    }
    Wake();
  }
}

void HttpServer::Loop() {
  BlockSigpipe();
  std::array<epoll_event, 256> events{};
  for (;;) {
    const int count = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), TimeoutMs());
    for (int i = 0; i < count; ++i) {
      const std::uint64_t id = events[static_cast<std::size_t>(i)].data.u64;
      if (id == kWakeId) {
        OnWake();
      } else if (id < kFirstConnectionId) {
        // OnWake may have closed the listeners earlier in this same batch, and their events must
        // not reach accept4.
        if (!stopping_) Accept(id - 1);
      } else if (const auto found = connections_.find(id); found != connections_.end()) {
        // Ids are not reused, so an event left over from a connection closed earlier in the batch
        // finds nothing, where a pointer or descriptor could name another one.
        OnEvent(*found->second);
      }
    }
    Expire();
    if (stopping_ && connections_.empty()) return;
  }
}

int HttpServer::TimeoutMs() const {
  if (deadlines_.empty()) return -1;
  // Rounds up: with 0.4 ms left, a wait of 0 would return before the deadline and the loop would
  // spin until it came. A deadline already past is clamped to 0.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadlines_.begin()->first - Clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

void HttpServer::OnWake() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(wake_, &count, sizeof count);
  std::vector<std::pair<std::uint64_t, HttpReply>> done;
  bool stop = false;
  {
    const std::lock_guard lock(mutex_);
    // Swapped out, so that the lock is held briefly and Answered, which may write to sockets, runs
    // without it.
    done.swap(done_);
    stop = stop_asked_;
  }
  for (auto& [id, reply] : done) {
    if (const auto found = connections_.find(id); found != connections_.end()) {
      Answered(*found->second, std::move(reply));
    }
  }
  if (!stop || stopping_) return;
  stopping_ = true;
  for (ListenSocket& listener : listeners_) {
    epoll_ctl(epoll_, EPOLL_CTL_DEL, listener.fd, nullptr);
    close(listener.fd);
    listener.fd = -1;
  }
  // Close and Send can erase from connections_, which would break iteration over the map. Each
  // call destroys at most its own connection, so the pointers still to come stay valid.
  std::vector<Connection*> all;
  for (const auto& [id, connection] : connections_) all.push_back(connection.get());
  for (Connection* connection : all) {
    // A connection in kServing still waits for its worker and one in kWriting for its peer; this
    // flag closes both once their answer is out.
    connection->close_after = true;
    if (connection->state == Connection::State::kReading) {
      Close(*connection, CloseKind::kGraceful);
    } else if (connection->state == Connection::State::kHolding) {
      Send(*connection);
    }
  }
}

void HttpServer::Accept(std::size_t index) {
  const ListenSocket& listener = listeners_[index];
  for (std::size_t n = 0; n < kAcceptsPerTurn; ++n) {
    const int fd = accept4(listener.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // none waiting, or out of descriptors for now: the next turn tries again
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto connection = std::make_unique<Connection>(next_id_++, fd);
    connection->listener = index;
    if (listener.tls) {
      connection->ssl = SSL_new(listener.tls->Get());
      if (connection->ssl == nullptr || SSL_set_fd(connection->ssl, fd) != 1) {
        ERR_clear_error();
        continue;  // the connection closes with its destructor
      }
      // Only sets the role; the SSL_read in Read carries the handshake out.
      SSL_set_accept_state(connection->ssl);
      connection->started = true;  // the handshake is the first request's start
    }
    Connection& added = *connection;
    connections_.emplace(added.id, std::move(connection));
    SetDeadline(added, Clock::now() + (added.started ? options_.request_deadline : options_.idle_timeout));
    Watch(added, EPOLLIN);
  }
}

void HttpServer::OnEvent(Connection& connection) {
  if (connection.state == Connection::State::kReading) {
    Read(connection);
  } else if (connection.state == Connection::State::kWriting) {
    Write(connection);
  }
}

void HttpServer::Read(Connection& connection) {
  std::array<char, kReadChunk> buffer{};
  std::uint32_t wanted = EPOLLIN;
  for (;;) {
    // One request at a time (what follows it waits in the socket), and no more than a
    // head's worth before its end has been found.
    const std::size_t limit = connection.head ? connection.head_size + connection.head->content_length : kMaxHead + 1;
    if (connection.in.size() >= limit) break;
    ssize_t got = 0;
    if (connection.ssl != nullptr) {
      const int read = SSL_read(connection.ssl, buffer.data(), static_cast<int>(buffer.size()));
      if (read <= 0) {
        // Asked before the error queue is cleared, since SSL_get_error looks at it. The queue
        // belongs to the thread, not the connection, so an entry left behind could spoil the next
        // connection's result.
        const int error = SSL_get_error(connection.ssl, read);
        ERR_clear_error();
        if (error == SSL_ERROR_WANT_READ) break;
        if (error == SSL_ERROR_WANT_WRITE) {
          // TLS may have to write before it can read, as in a handshake; the state stays kReading,
          // so the EPOLLOUT event comes back to Read.
          wanted = EPOLLOUT;
          break;
        }
        if (error != SSL_ERROR_ZERO_RETURN) return Close(connection, CloseKind::kAbrupt);
        connection.peer_done = true;
        break;
      }
      got = read;
    } else {
      got = recv(connection.fd, buffer.data(), buffer.size(), 0);
      if (got < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        return Close(connection, CloseKind::kAbrupt);
      }
      if (got == 0) {
        connection.peer_done = true;
        break;
      }
    }
    connection.in.append(buffer.data(), static_cast<std::size_t>(got));
    if (!connection.started) {
      connection.started = true;
      // Set at the first byte alone: later bytes do not push it back, so a trickling request still
      // runs into its deadline.
      SetDeadline(connection, Clock::now() + options_.request_deadline);
    }
  }
  if (!TakeRequest(connection)) return;
  if (connection.state != Connection::State::kReading) return;
  // The peer has sent all it will, and no whole request is left to answer.
  if (connection.peer_done) return Close(connection, CloseKind::kGraceful);
  // Bytes TLS has decrypted already never show on the socket: read them now.
  if (connection.ssl != nullptr && SSL_pending(connection.ssl) > 0) return Read(connection);
  Watch(connection, wanted);
}

// Works on the bytes in the buffer alone, so it serves fresh ones and those left behind an earlier
// request. After true the state tells whether a request was queued (kServing) or more bytes are
// needed (kReading); after false the connection must not be touched, since AnswerError may have
// destroyed it.
bool HttpServer::TakeRequest(Connection& connection) {
  if (!connection.head) {
    const std::size_t end = HeadEnd(connection.in, connection.scan);
    // A head is too large in two ways: no end within more than 65536 bytes, or an end found beyond
    // them. Exactly 65536 bytes without an end still wait for more.
    if (end == std::string::npos || end > kMaxHead) {
      if (end == std::string::npos && connection.in.size() <= kMaxHead) return true;
      AnswerError(connection, 431, "The request's head is larger than " + std::to_string(kMaxHead) + " bytes");
      return false;
    }
    auto read = ReadRequestHead(std::string_view(connection.in).substr(0, end));
    if (auto* error = std::get_if<HeadError>(&read)) {
      AnswerError(connection, error->status, error->reason);
      return false;
    }
    connection.head = std::move(std::get<RequestHead>(read));
    connection.head_size = end;
    // Checked before the sum below: a length near the top of size_t would otherwise wrap it and
    // make the request look complete.
    if (connection.head->content_length > options_.max_body) {
      AnswerError(connection, 413, "The request's body is larger than " + std::to_string(options_.max_body) + " bytes");
      return false;
    }
  }
  const std::size_t whole = connection.head_size + connection.head->content_length;
  if (connection.in.size() < whole) return true;

  HttpRequest request{std::move(*connection.head),
                      connection.in.substr(connection.head_size, whole - connection.head_size),
                      connection.ssl != nullptr, connection.listener};
  connection.in = connection.in.substr(whole);  // a large body's room is let go
  connection.head.reset();
  // The offsets in scan count from the old front of the buffer; kept, they would make HeadEnd skip
  // part of the next head.
  connection.scan = {};
  connection.head_only = request.head.method == "HEAD";
  connection.close_after = !request.head.keep_alive || stopping_;
  connection.state = Connection::State::kServing;
  // Takes the socket out of epoll: bytes of a next request, or a hang-up, would otherwise be
  // reported on every turn with nothing done about them while the worker runs.
  Watch(connection, 0);
  ClearDeadline(connection);
  {
    const std::lock_guard lock(mutex_);
    jobs_.emplace_back(connection.id, std::move(request));
  }
  work_ready_.notify_one();
  return true;
}

void HttpServer::Answered(Connection& connection, HttpReply reply) {
  connection.drop = reply.drop_connection;
  connection.held = std::move(reply);
  // With a delay it is Expire that calls Send later. A reply that drops the connection takes the
  // same way, so it is held just as long.
  if (connection.held.delay.count() > 0 && !stopping_) {
    connection.state = Connection::State::kHolding;
    SetDeadline(connection, Clock::now() + connection.held.delay);
    return;
  }
  Send(connection);
}

void HttpServer::Send(Connection& connection) {
  if (connection.drop) return Close(connection, CloseKind::kAbrupt);
  // Settled before Serialized, so that the header it writes agrees with what Write does at the
  // end. A peer that has only shut down its sending side still gets this answer.
  connection.close_after = connection.close_after || stopping_ || connection.peer_done;
  connection.out = Serialized(connection.held, connection.head_only, connection.close_after);
  connection.held = {};
  connection.sent = 0;
  connection.state = Connection::State::kWriting;
  SetDeadline(connection, Clock::now() + kWriteDeadline);
  Write(connection);
}

void HttpServer::AnswerError(Connection& connection, int status, const std::string& reason) {
  // No answer can go out before a TLS handshake has ended.
  if (connection.ssl != nullptr && SSL_is_init_finished(connection.ssl) != 1) {
    return Close(connection, CloseKind::kAbrupt);
  }
  Watch(connection, 0);
  // May still be set from an earlier HEAD on this connection, and would cut off the text of the
  // error.
  connection.head_only = false;
  connection.drop = false;
  connection.close_after = true;
  connection.held = TextReply(status, reason);
  Send(connection);
}

void HttpServer::Write(Connection& connection) {
  while (connection.sent < connection.out.size()) {
    const std::size_t left = connection.out.size() - connection.sent;
    const char* from = connection.out.data() + connection.sent;
    if (connection.ssl != nullptr) {
      // A retry after WANT_READ or WANT_WRITE must pass the same data, which holds because out and
      // sent stay unchanged until a write succeeds.
      const int written = SSL_write(connection.ssl, from, static_cast<int>(std::min<std::size_t>(left, INT_MAX)));
      if (written <= 0) {
        const int error = SSL_get_error(connection.ssl, written);
        ERR_clear_error();
        if (error == SSL_ERROR_WANT_WRITE) return Watch(connection, EPOLLOUT);
        if (error == SSL_ERROR_WANT_READ) return Watch(connection, EPOLLIN);
        return Close(connection, CloseKind::kAbrupt);
      }
      connection.sent += static_cast<std::size_t>(written);
    } else {
      const ssize_t written = send(connection.fd, from, left, MSG_NOSIGNAL);
      if (written < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Watch(connection, EPOLLOUT);
        return Close(connection, CloseKind::kAbrupt);
      }
      connection.sent += static_cast<std::size_t>(written);
    }
  }
  connection.out = {};
  if (connection.close_after) return Close(connection, CloseKind::kGraceful);
  WaitForRequest(connection);
}

void HttpServer::WaitForRequest(Connection& connection) {
  connection.state = Connection::State::kReading;
  // Bytes already in the buffer are the start of a request, so it gets the request deadline rather
  // than the idle one.
  connection.started = !connection.in.empty();
  SetDeadline(connection, Clock::now() + (connection.started ? options_.request_deadline : options_.idle_timeout));
  // A request that came behind the one answered is taken at once.
  if (!TakeRequest(connection)) return;
  if (connection.state != Connection::State::kReading) return;
  if (connection.ssl != nullptr && SSL_pending(connection.ssl) > 0) return Read(connection);
  Watch(connection, EPOLLIN);
}

void HttpServer::Expire() {
  const Clock::time_point now = Clock::now();
  while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
    Connection& connection = *connections_.at(deadlines_.begin()->second);
    // Taken out first, so that the loop moves on even when the case below sets no new deadline.
    ClearDeadline(connection);
    switch (connection.state) {
      case Connection::State::kReading:
        if (!connection.started) {
          Close(connection, CloseKind::kGraceful);  // idle too long
        } else {
          AnswerError(
              connection, 408,
              "The request did not arrive whole within " + std::to_string(options_.request_deadline.count()) + " ms");
        }
        break;
      case Connection::State::kHolding:
        Send(connection);
        break;
      case Connection::State::kWriting:
        Close(connection, CloseKind::kAbrupt);  // the peer does not take its answer
        break;
      case Connection::State::kServing:
        break;
    }
  }
}

void HttpServer::Close(Connection& connection, CloseKind kind) {
  if (kind == CloseKind::kGraceful && connection.ssl != nullptr && SSL_is_init_finished(connection.ssl) == 1) {
    SSL_shutdown(connection.ssl);  // close_notify; the peer's is not waited for
    ERR_clear_error();
  }
  if (kind == CloseKind::kAbrupt) shutdown(connection.fd, SHUT_RDWR);
  // Comes before the erase: removal from epoll needs the descriptor open, and a leftover deadline
  // would make the at() in Expire throw.
  Watch(connection, 0);
  ClearDeadline(connection);
  connections_.erase(connection.id);  // closes the socket
}

void HttpServer::Watch(Connection& connection, std::uint32_t events) {
  if (events == connection.watched) return;
  epoll_event event{};
  event.events = events;
  event.data.u64 = connection.id;
  // From 0 to EPOLLIN adds, from EPOLLIN to EPOLLOUT modifies, and to 0 removes. Staying
  // registered with no events would not do, since epoll reports EPOLLERR and EPOLLHUP regardless.
  const int operation = events == 0 ? EPOLL_CTL_DEL : connection.watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
  epoll_ctl(epoll_, operation, connection.fd, &event);
  connection.watched = events;
}

void HttpServer::SetDeadline(Connection& connection, Clock::time_point deadline) {
  // Keeps at most one entry per connection in deadlines_; an old one left there would still fire.
  ClearDeadline(connection);
  connection.deadline = deadline;
  deadlines_.emplace(deadline, connection.id);
}

void HttpServer::ClearDeadline(Connection& connection) {
  if (connection.deadline) deadlines_.erase({*connection.deadline, connection.id});
  connection.deadline.reset();
}

}  // namespace kavron::sandbox
