#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sandbox/http_request_head.h"
#include "sandbox/tls_context.h"

// The sandbox's HTTP/1.1 server: one thread waits on every socket at once and reads
// requests and writes answers without blocking, a few workers run the handler on whole
// requests. A connection holds nothing but its socket while it idles between requests
// or while a slow sender's request comes in, so no number of idle or slow clients keeps
// another waiting.
namespace kavron::sandbox {

// A request as it arrived.
struct HttpRequest {
  RequestHead head;
  std::string body;
  bool tls = false;
  std::size_t listener = 0;  // the listener it came through, counted from 0 in the order of Listen
};

// What answers a request.
struct HttpReply {
  int status = 200;
  std::string content_type = {};                                  // "" for none
  std::vector<std::pair<std::string, std::string>> headers = {};  // besides Content-Type and Content-Length
  std::string body = {};
  std::chrono::milliseconds delay{0};  // written this long after it was made
  bool drop_connection = false;        // after the delay the connection is closed instead, unanswered
};

struct HttpServerOptions {
  // How long a connection may wait for a request (its first, or its next one) before the
  // server closes it: over HTTP with FIN, over HTTPS with a TLS close_notify, then FIN.
  std::chrono::milliseconds idle_timeout{5000};
  // How long a request may take to arrive whole, from its first byte (for the first
  // request over HTTPS, from the connection's start, its handshake included); then the
  // server answers 408 and closes the connection.
  std::chrono::milliseconds request_deadline{10'000};
  std::size_t max_body = 16 * 1024 * 1024;  // larger: 413
  std::size_t workers = 4;
};

class HttpServer {
 public:
  // Runs on a worker thread for each whole request; may run on several at once. An
  // exception it throws is answered 500 "Internal sandbox error: <what>".
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  HttpServer(HttpServerOptions options, Handler handler);
  ~HttpServer();  // stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds address (a numeric IPv4 or IPv6 address) and port (0: a free one) and listens
  // now, so connections queue from here on; HTTPS with tls, plain HTTP without. Returns
  // the bound port, 0 when the address cannot be bound. Before Start only.
  int Listen(const std::string& address, int port, std::shared_ptr<const TlsContext> tls);

  // Serves every listener. Returns at once; once stopped, does nothing.
  void Start();
  // Stops accepting, closes the connections that wait for a request or are receiving one
  // (as an idle one is closed), answers those whose request is being served (a delayed
  // answer at once), then closes them, and joins the threads. Stopping again does nothing.
  void Stop();

 private:
  struct Connection;
  struct ListenSocket {
    int fd = -1;
    std::shared_ptr<const TlsContext> tls;
  };
  enum class CloseKind { kGraceful, kAbrupt };
  using Clock = std::chrono::steady_clock;

  void Loop();
  void Work();
  void Wake();
  void OnWake();
  void Accept(std::size_t listener);
  void OnEvent(Connection& connection);
  void Read(Connection& connection);
  // Reads what has come of the request; dispatches it once whole, or answers a bad one.
  // False when the connection is gone.
  bool TakeRequest(Connection& connection);
  void Answered(Connection& connection, HttpReply reply);
  void Send(Connection& connection);
  void Write(Connection& connection);
  void AnswerError(Connection& connection, int status, const std::string& reason);
  void Expire();
  void Close(Connection& connection, CloseKind kind);
  void Watch(Connection& connection, std::uint32_t events);
  void SetDeadline(Connection& connection, Clock::time_point deadline);
  void ClearDeadline(Connection& connection);
  void WaitForRequest(Connection& connection);
  int TimeoutMs() const;

  const HttpServerOptions options_;
  const Handler handler_;
  std::vector<ListenSocket> listeners_;
  int epoll_ = -1;
  int wake_ = -1;  // an eventfd: workers' answers and Stop
  bool started_ = false;
  bool stopped_ = false;
  std::thread loop_;
  std::vector<std::thread> workers_;

  // The loop thread's own.
  bool stopping_ = false;
  std::uint64_t next_id_;
  std::map<std::uint64_t, std::unique_ptr<Connection>> connections_;
  std::set<std::pair<Clock::time_point, std::uint64_t>> deadlines_;

  // Shared with the workers.
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::deque<std::pair<std::uint64_t, HttpRequest>> jobs_;
  std::vector<std::pair<std::uint64_t, HttpReply>> done_;
  bool stop_asked_ = false;
  bool workers_end_ = false;
};

}  // namespace kavron::sandbox
