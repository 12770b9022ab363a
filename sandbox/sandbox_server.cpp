/*
 * Routes each HTTP request to the transaction service, the reports service, a WSDL document or the
 * fault queue, and turns the outcome into an HttpReply. The handler given to http_ calls Answer,
 * which records the request, picks the route by path and method, and passes service POSTs to
 * Serve. Serve takes at most one queued fault plan and alters the reply with it. Listen fills
 * listeners_ without a lock and Answer reads it, so every listener must be bound before Start. The
 * recorded requests have their own mutex.
 */
#include "sandbox/sandbox_server.h"

#include <thread>

#include "platform/error.h"
#include "platform/text.h"
#include "sandbox/form_fields.h"
#include "sandbox/soap_answer.h"
#include "sandbox/wsdl_document.h"
#include "services/report_operations.h"
#include "services/transact_operations.h"

namespace kavron::sandbox {

namespace {

HttpReply TextReply(int status, const std::string& text) {
  return {.status = status, .content_type = "text/plain; charset=utf-8", .headers = {}, .body = text};
}

// "?WSDL", in any letter case.
bool AsksForWsdl(std::string_view query) { return text::EqualsIgnoringCase(query, "wsdl"); }

// Where the request came to: its scheme, its Host header (the listener's address when it
// has none) and its path, as the WSDL's service address.
std::string AddressOf(const HttpRequest& request, const Listener& listener) {
  const std::string* host = request.head.Header("Host");
  const std::string origin = host != nullptr && !host->empty()
                                 ? std::string(request.tls ? "https" : "http") + "://" + *host
                                 : listener.Origin();
  return origin + std::string(request.head.Path());
}

// Only the two timings concern the HTTP layer; record_requests is read in Record, and limits goes
// to gateway_.
HttpServerOptions HttpOptions(const ServerOptions& options) {
  HttpServerOptions http;
  http.idle_timeout = options.idle_timeout;
  http.request_deadline = options.request_deadline;
  return http;
}

}  // namespace

// The handler captures this, so the object has to stay at one address for as long as http_ can
// call it.
SandboxServer::SandboxServer(ServerOptions options)
    : options_(options), http_(HttpOptions(options), [this](const HttpRequest& request) { return Answer(request); }) {
  // The option counts whole seconds, so this refuses zero and negative values.
  if (options_.idle_timeout < std::chrono::seconds(1))
    throw Error("The sandbox's idle timeout must be a second or more");
}

SandboxServer::~SandboxServer() { Stop(); }

Listener SandboxServer::ListenHttp(const ListenAddress& address) { return Listen("http", address, nullptr); }

Listener SandboxServer::ListenHttps(const ListenAddress& address, const TlsFiles& files) {
  // The TLS context is built before Listen runs, so unusable files throw before any address is
  // checked or bound.
  return Listen("https", address, std::make_shared<const TlsContext>(files.certificate, files.private_key));
}

Listener SandboxServer::Listen(const std::string& scheme, const ListenAddress& wanted,
                               std::shared_ptr<const TlsContext> tls) {
  const ListenAddress address = CheckedListenAddress(wanted);
  const int port = http_.Listen(BindAddress(address.host), address.port, std::move(tls));
  // A returned 0 means the bind failed. It is not the 0 a caller may ask for, which yields a real
  // port on success.
  if (port == 0) {
    throw Error("Cannot listen on " + Origin(scheme, address.host, address.port) +
                ": the address is in use or not available");
  }
  // Answer looks listeners up by request.listener, so entries must stay in the order in which
  // http_ bound them. A failed bind throws above and adds none.
  listeners_.push_back({scheme, address.host, port});
  return listeners_.back();
}

void SandboxServer::Start() { http_.Start(); }

void SandboxServer::Stop() { http_.Stop(); }

std::vector<Listener> SandboxServer::Listeners() const { return listeners_; }

void SandboxServer::Record(const HttpRequest& request) {
  if (!options_.record_requests) return;
  const RequestHead& head = request.head;
  // The copy is made before the lock is taken, so handlers wait for each other only while the
  // finished record is moved in.
  ReceivedRequest received{head.method + " " + head.target + " " + head.version, head.headers, request.body,
                           request.tls};
  const std::lock_guard lock(received_mutex_);
  received_.push_back(std::move(received));
}

HttpReply SandboxServer::Answer(const HttpRequest& request) {
  Record(request);
  const std::string_view path = request.head.Path();
  const std::string& method = request.head.method;
  for (const services::SoapService* service : {&services::kTransactService, &services::kReportsService}) {
    // The comparison is exact: a different letter case or a trailing slash ends in the 404 below.
    if (path != service->endpoint_path) continue;
    if (method == "POST") return Serve(request, *service);
    // HEAD gets the same reply as GET here, body included. A GET with any other query falls
    // through to the 405.
    if ((method == "GET" || method == "HEAD") && AsksForWsdl(request.head.Query())) {
      // Both operation lists are converted to one span type, because the two branches of the
      // conditional must agree.
      const std::span<const services::SoapOperation* const> operations =
          service->id == services::ServiceId::kTransact
              ? std::span<const services::SoapOperation* const>(services::kTransactOperations)
              : std::span<const services::SoapOperation* const>(services::kReportsPortOperations);
      const Listener& listener = listeners_.at(request.listener);
      return {.status = 200,
              .content_type = "text/xml; charset=utf-8",
              .headers = {},
              .body = WsdlDocument(*service, operations, AddressOf(request, listener))};
    }
    HttpReply refused = TextReply(405, "Only POST is served at " + std::string(path) + ", and GET " +
                                           std::string(path) + "?WSDL for its description");
    refused.headers.emplace_back("Allow", "POST");
    return refused;
  }
  if (path == "/sandbox/faults") {
    if (method == "POST") {
      // Fields from the query come first, then those of a form body. A body of another content
      // type is ignored.
      std::vector<std::pair<std::string, std::string>> fields = ReadFormFields(request.head.Query());
      const std::string* type = request.head.Header("Content-Type");
      // Parameters after ";" are cut off, so "application/x-www-form-urlencoded; charset=utf-8"
      // still counts as a form.
      if (type != nullptr &&
          text::EqualsIgnoringCase(text::Trim(type->substr(0, type->find(';'))), "application/x-www-form-urlencoded")) {
        for (auto& field : ReadFormFields(request.body)) fields.push_back(std::move(field));
      }
      try {
        // Parsing comes before the push, so a refused plan leaves the queue as it was.
        faults_.Push(ParseFaultPlan(fields));
      } catch (const Error& error) {
        return TextReply(400, error.what());
      }
      return {.status = 204};
    }
    // Methods other than POST and DELETE leave this block and get the 404, not a 405.
    if (method == "DELETE") {
      faults_.Clear();
      return {.status = 204};
    }
  }
  return TextReply(404, "Nothing is served at " + std::string(path));
}

// Every service path answers through here, so injected faults reach all of them.
HttpReply SandboxServer::Serve(const HttpRequest& request, const services::SoapService& service) {
  // Each service POST uses up one plan; WSDL requests and refused methods leave the queue alone.
  const std::optional<FaultPlan> fault = faults_.Pop();
  // An injected SOAP fault replaces the service call, so the operation is not carried out. With
  // any other fault the service runs in full first, and only its reply is altered.
  HttpAnswer answer = fault && fault->soap_fault
                          ? FaultAnswer(SoapVersionOf(request.body), FaultSide::kServer, *fault->soap_fault)
                      : service.id == services::ServiceId::kTransact ? transact_.Answer(request.body)
                                                                     : reports_.Answer(request.body);
  HttpReply reply{.status = answer.status,
                  .content_type = std::move(answer.content_type),
                  .headers = {},
                  .body = std::move(answer.body)};
  if (!fault) return reply;
  reply.delay = fault->delay;
  reply.drop_connection = fault->drop_connection;
  // The status is replaced last, so it also overrides that of an injected SOAP fault: a plan with
  // both can send a fault envelope under 503.
  if (fault->status) reply.status = *fault->status;
  if (fault->content_type) reply.content_type = *fault->content_type;
  // Truncation only shortens: with a limit of 40 a 100-byte body keeps its first 40 bytes, while a
  // 30-byte body stays whole. Without the size check, resize would pad it with NUL bytes.
  if (fault->truncate_body && *fault->truncate_body < reply.body.size()) reply.body.resize(*fault->truncate_body);
  return reply;
}

std::vector<ReceivedRequest> SandboxServer::Received() const {
  const std::lock_guard lock(received_mutex_);
  // Returns a copy made under the lock, so the caller can read it while requests keep arriving.
  return received_;
}

void SandboxServer::ClearReceived() {
  const std::lock_guard lock(received_mutex_);
  received_.clear();
}

}  // namespace kavron::sandbox
