#include "sandbox/sandbox_server.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/error.h"
#include "sandbox/connection_drop.h"
#include "sandbox/soap_answer.h"
#include "services/reports_contract.h"
#include "services/transact_contract.h"

namespace kavron::sandbox {

namespace {

constexpr std::size_t kWorkerThreads = 16;
constexpr std::size_t kMaxRequestsPerConnection = 1'000'000;
constexpr std::size_t kMaxRequestBody = 16 * 1024 * 1024;

// The route pattern of a path: the path itself, its dots taken literally.
std::string RouteFor(std::string_view path) {
  std::string pattern;
  for (const char c : path) {
    if (c == '.') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// Headers the HTTP library adds to a request itself; they did not come over the wire.
bool IsLibraryHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

void AnswerText(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text, "text/plain; charset=utf-8");
}

}  // namespace

struct SandboxServer::Endpoint {
  std::unique_ptr<httplib::Server> server;
  Listener listener;
  std::thread thread;
  std::atomic<bool> finished{false};  // listen_after_bind has returned
};

SandboxServer::SandboxServer(ServerOptions options) : options_(options) {
  if (options_.idle_timeout < std::chrono::seconds(1))
    throw Error("The sandbox's idle timeout must be a second or more");
}

SandboxServer::~SandboxServer() { Stop(); }

Listener SandboxServer::ListenHttp(const ListenAddress& address) {
  auto endpoint = std::make_unique<Endpoint>();
  endpoint->server = std::make_unique<httplib::Server>();
  endpoint->listener.scheme = "http";
  return AddEndpoint(std::move(endpoint), address).listener;
}

Listener SandboxServer::ListenHttps(const ListenAddress& address, const TlsFiles& files) {
  auto endpoint = std::make_unique<Endpoint>();
  endpoint->server = std::make_unique<httplib::SSLServer>(files.certificate.c_str(), files.private_key.c_str());
  if (!endpoint->server->is_valid()) {
    throw Error("Cannot serve HTTPS with the certificate " + files.certificate.native() + " and the key " +
                files.private_key.native());
  }
  endpoint->listener.scheme = "https";
  return AddEndpoint(std::move(endpoint), address).listener;
}

SandboxServer::Endpoint& SandboxServer::AddEndpoint(std::unique_ptr<Endpoint> endpoint, const ListenAddress& wanted) {
  const ListenAddress address = CheckedListenAddress(wanted);
  httplib::Server& server = *endpoint->server;
  server.set_tcp_nodelay(true);
  // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a
  // second sandbox share the port silently.
  server.set_socket_options([](int fd) {
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  server.set_keep_alive_max_count(kMaxRequestsPerConnection);
  server.set_keep_alive_timeout(static_cast<time_t>(options_.idle_timeout.count()));
  server.set_payload_max_length(kMaxRequestBody);
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };

  const auto record = [this](const httplib::Request& req) {
    if (!options_.record_requests) return;
    ReceivedRequest received{req.method + " " + req.target + " " + req.version, {}, req.body, req.ssl != nullptr};
    for (const auto& [name, value] : req.headers) {
      if (!IsLibraryHeader(name)) received.headers.emplace_back(name, value);
    }
    const std::lock_guard lock(received_mutex_);
    received_.push_back(std::move(received));
  };

  // Every service path answers through here, so injected faults reach all of them.
  using Service = std::function<HttpAnswer(std::string_view body)>;
  const auto serve = [this, record](const Service& service) {
    return [this, record, service](const httplib::Request& req, httplib::Response& res) {
      record(req);
      const std::optional<FaultPlan> fault = faults_.Pop();
      HttpAnswer answer = fault && fault->soap_fault
                              ? FaultAnswer(SoapVersionOf(req.body), FaultSide::kServer, *fault->soap_fault)
                              : service(req.body);
      if (fault) {
        std::this_thread::sleep_for(fault->delay);
        if (fault->drop_connection) {
          if (req.ssl != nullptr) {
            ShutDownSocket(SSL_get_fd(req.ssl));
          } else {
            ShutDownConnection(req.local_port, req.remote_port);
          }
          return;
        }
        if (fault->status) answer.status = *fault->status;
        if (fault->content_type) answer.content_type = *fault->content_type;
        if (fault->truncate_body && *fault->truncate_body < answer.body.size())
          answer.body.resize(*fault->truncate_body);
      }
      res.status = answer.status;
      res.set_content(answer.body, answer.content_type);
    };
  };

  // The services, one line each.
  server.Post(RouteFor(services::kTransactEndpointPath),
              serve([this](std::string_view body) { return transact_.Answer(body); }));
  server.Post(RouteFor(services::kReportsEndpointPath),
              serve([this](std::string_view body) { return reports_.Answer(body); }));

  server.Post("/sandbox/faults", [this, record](const httplib::Request& req, httplib::Response& res) {
    record(req);
    try {
      faults_.Push(ParseFaultPlan({req.params.begin(), req.params.end()}));
      res.status = 204;
    } catch (const Error& error) {
      AnswerText(res, 400, error.what());
    }
  });
  server.Delete("/sandbox/faults", [this, record](const httplib::Request& req, httplib::Response& res) {
    record(req);
    faults_.Clear();
    res.status = 204;
  });
  const auto not_found = [record](const httplib::Request& req, httplib::Response& res) {
    record(req);
    AnswerText(res, 404, "Nothing is served at " + req.path);
  };
  server.Get(".*", not_found);
  server.Post(".*", not_found);
  server.Put(".*", not_found);
  server.Patch(".*", not_found);
  server.Delete(".*", not_found);
  server.Options(".*", not_found);
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    AnswerText(res, 500, "Internal sandbox error: " + what);
  });

  Listener& listener = endpoint->listener;
  listener.host = address.host;
  const std::string bind_address = BindAddress(address.host);
  const bool bound = address.port == 0 ? (listener.port = server.bind_to_any_port(bind_address)) > 0
                                       : server.bind_to_port(bind_address, listener.port = address.port);
  if (!bound) {
    throw Error("Cannot listen on " + Origin(listener.scheme, address.host, address.port) +
                ": the address is in use or not available");
  }
  endpoints_.push_back(std::move(endpoint));
  return *endpoints_.back();
}

void SandboxServer::Start() {
  for (const auto& endpoint : endpoints_) {
    // Serving or served: a stopped listener has closed its socket for good.
    if (endpoint->thread.joinable() || endpoint->finished) continue;
    endpoint->thread = std::thread([endpoint = endpoint.get()] {
      // A peer that goes away mid-answer must not kill the process; the worker threads
      // started from here inherit the mask.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      endpoint->server->listen_after_bind();
      endpoint->finished = true;
    });
  }
}

void SandboxServer::Stop() {
  // A bound listener closes its socket only by serving and being stopped.
  Start();
  for (const auto& endpoint : endpoints_) {
    if (!endpoint->thread.joinable()) continue;
    // The library's stop takes effect only once serving has begun, and must be called
    // once.
    while (!endpoint->server->is_running() && !endpoint->finished) std::this_thread::yield();
    endpoint->server->stop();
    EndReadingOnPort(endpoint->listener.port);
  }
  for (const auto& endpoint : endpoints_) {
    if (endpoint->thread.joinable()) endpoint->thread.join();
  }
}

std::vector<Listener> SandboxServer::Listeners() const {
  std::vector<Listener> listeners;
  for (const auto& endpoint : endpoints_) listeners.push_back(endpoint->listener);
  return listeners;
}

std::vector<ReceivedRequest> SandboxServer::Received() const {
  const std::lock_guard lock(received_mutex_);
  return received_;
}

void SandboxServer::ClearReceived() {
  const std::lock_guard lock(received_mutex_);
  received_.clear();
}

}  // namespace kavron::sandbox
