#include "platform/http_client.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/error.h"
#include "platform/proxy_environment.h"
#include "platform/text.h"

namespace kavron {

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns a header list for one call.
class HeaderList {
 public:
  HeaderList() = default;
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  HeaderList& operator=(HeaderList&& other) noexcept {
    std::swap(list_, other.list_);
    return *this;
  }
  ~HeaderList() { curl_slist_free_all(list_); }

  void Add(const std::string& line) {
    curl_slist* grown = curl_slist_append(list_, line.c_str());
    if (grown == nullptr) throw Error("Out of memory building the HTTP headers");
    list_ = grown;
  }
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

bool SameHeaders(const std::vector<HttpHeader>& a, const std::vector<HttpHeader>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const HttpHeader& x, const HttpHeader& y) { return x.name == y.name && x.value == y.value; });
}

// "Name;" makes libcurl send an empty header; "Name:" would drop it.
std::string HeaderLine(const HttpHeader& header) {
  if (header.value.empty()) return header.name + ";";
  return header.name + ": " + header.value;
}

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kWaitSlice{kNetworkWaitSliceMs};

// "The call was ended after 1 second without a complete reply".
std::string CallLimitMessage(long seconds) {
  return "The call was ended after " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
         " without a complete reply";
}

// Tells a NetworkWait of one call's waiting: Waiting as often as asked, WaitEnded once
// when the call ends (also by an error) if it waited at all.
class WaitTurns {
 public:
  explicit WaitTurns(NetworkWait* wait) : wait_(wait) {}
  ~WaitTurns() {
    if (waited_) wait_->WaitEnded();
  }
  WaitTurns(const WaitTurns&) = delete;
  WaitTurns& operator=(const WaitTurns&) = delete;

  WaitChoice Waiting() {
    if (wait_ == nullptr) return WaitChoice::kGoOn;
    waited_ = true;
    return wait_->Waiting();
  }

 private:
  NetworkWait* wait_;
  bool waited_ = false;
};

// The easy handle in the multi handle for one transfer; taken out again however the
// transfer ends (a transfer taken out before its end closes its connection).
class Attached {
 public:
  Attached(CURLM* multi, CURL* curl) : multi_(multi), curl_(curl) {
    const CURLMcode added = curl_multi_add_handle(multi_, curl_);
    if (added != CURLM_OK) throw Error(curl_multi_strerror(added));
  }
  ~Attached() { curl_multi_remove_handle(multi_, curl_); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;

 private:
  CURLM* multi_;
  CURL* curl_;
};

void CheckMulti(CURLMcode code) {
  if (code != CURLM_OK) throw Error(curl_multi_strerror(code));
}

// Whether the server has let an idle kept-alive connection go: nothing is due between a
// reply and the next request, so a byte waiting (a TLS close_notify), the end or an
// error all mean the connection cannot carry a request.
// "libcurl/7.88.1": the transport's product token in the User-Agent.
std::string LibcurlProduct() { return std::string("libcurl/") + curl_version_info(CURLVERSION_NOW)->version; }

bool ServerLeft(curl_socket_t socket) {
  char byte = 0;
  const ssize_t got = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// The host of url as libcurl reads it ("[::1]" for an IPv6 address); "" when it has none.
std::string UrlHost(const std::string& url) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return {};
  std::string host;
  char* part = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = part;
    curl_free(part);
  }
  curl_url_cleanup(parsed);
  return host;
}

// The CA bundle a call to url trusts besides the system's: the extra bundle when one is
// set, else the loopback bundle for a loopback name when it can be read, else none.
// host: the URL's, as UrlHost reads it.
const std::string& CaBundleFor(const std::string& host, const std::string& extra, const std::string& loopback) {
  static const std::string kNone;
  if (!extra.empty()) return extra;
  if (loopback.empty() || ::access(loopback.c_str(), R_OK) != 0) return kNone;
  for (const std::string_view name : {"127.0.0.1", "[::1]", "localhost"}) {
    if (text::EqualsIgnoringCase(host, name)) return loopback;
  }
  return kNone;
}

}  // namespace

struct HttpClient::Handle {
  CURLM* multi = nullptr;  // holds the kept-alive connections between calls
  CURL* curl = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  std::string extra_ca_bundle;
  std::string loopback_ca_bundle;
  long connect_timeout_ms = kDefaultConnectTimeout.count();
  long receive_timeout_s = kDefaultReceiveTimeout.count();
  long call_limit_s = kDefaultCallLimit.count();
  NetworkWait* wait = nullptr;
  long idle_reuse_limit_s = kDefaultIdleReuseLimit.count();
  curl_socket_t idle_socket = CURL_SOCKET_BAD;  // the kept-alive connection left by the last call
  std::string connect_to;                       // "host:port:to_host:to_port", "" for none
  std::string user_agent = LibcurlProduct();
  std::string proxy;  // of the call in progress, as its failure's details name it; "" for none
  // What the easy handle's options were set for, while it can serve another call: one
  // with the same set-up sets only its URL, body and headers (a fresh handle with all
  // its options costs more than a loopback exchange's own work in libcurl).
  struct SetUp {
    std::string ca_bundle;
    std::string connect_to;
    std::string proxy;
    std::string user_agent;
    long connect_timeout_ms = 0;
    long idle_reuse_limit_s = 0;
    bool operator==(const SetUp&) const = default;
  };
  std::optional<SetUp> set_up;
  HeaderList connect_to_list;
  // Replaces the easy handle by a fresh one with every option but those of one call
  // (URL, body, headers) set for set_up.
  void FreshHandle(const SetUp& set_up);
  // The last URL and its host (read once, not at every call to it).
  std::string last_url;
  std::string last_url_host;
  std::vector<HttpHeader> header_lines;  // those header_list was made of
  HeaderList header_list;
  // The call in progress.
  bool in_call = false;
  HttpResponse* response = nullptr;
  int attempts = 0;  // requests libcurl began
  // The silence watch: armed when the request starts to go out.
  bool watching = false;
  std::chrono::steady_clock::time_point last_heard;  // the latest byte sent or received
  curl_off_t uploaded = 0;
  bool timed_out = false;
  bool call_limited = false;  // ended by the call limit
  bool given_up = false;      // ended by its NetworkWait
  // The errno of the step that failed, read at libcurl's first message after the one
  // that filled error.
  bool failure_told = false;
  bool failure_errno_read = false;
  long failure_errno = 0;

  void Heard() { last_heard = std::chrono::steady_clock::now(); }

  // When a kept-alive connection dies before any reply, libcurl sends the request again
  // on a fresh connection. The gateway may already have taken the transaction, so the
  // second attempt is refused before it is sent.
  static int OnRequestStart(void* user, char*, char*, int, int) {
    auto* self = static_cast<Handle*>(user);
    if (++self->attempts > 1) return CURL_PREREQFUNC_ABORT;
    self->watching = true;
    self->Heard();
    return CURL_PREREQFUNC_OK;
  }

  // Called by libcurl while the transfer runs, also when nothing moves (at every turn
  // of Perform); ends the call once it has been silent for the receive timeout.
  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded_now) {
    auto* self = static_cast<Handle*>(user);
    if (!self->watching) return 0;
    if (uploaded_now != self->uploaded) {
      self->uploaded = uploaded_now;
      self->Heard();
      return 0;
    }
    self->timed_out =
        std::chrono::steady_clock::now() - self->last_heard >= std::chrono::seconds(self->receive_timeout_s);
    return self->timed_out ? 1 : 0;
  }

  // libcurl's messages as they come. A step that fails writes its message (the one that
  // fills error) and then sets the errno; a later step, such as the TLS close of the
  // broken connection, may set another, so the errno is read at the next message.
  static int OnDebug(CURL* curl, curl_infotype, char*, std::size_t, void* user) {
    auto* self = static_cast<Handle*>(user);
    if (self->failure_errno_read || self->error[0] == '\0') return 0;
    if (!self->failure_told) {
      self->failure_told = true;
      return 0;
    }
    self->failure_errno = OsErrno(curl);
    self->failure_errno_read = true;
    return 0;
  }

  static long OsErrno(CURL* curl) {
    long os_errno = 0;
    if (curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &os_errno) != CURLE_OK) return 0;
    return os_errno;
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Handle*>(user);
    self->Heard();
    self->response->body.append(data, size * count);
    return size * count;
  }

  // Keeps the reason phrase of the last status line ("HTTP/1.1 404 Not Found").
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Handle*>(user);
    self->Heard();
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      std::string_view rest = line.substr(0, line.find_first_of("\r\n"));
      const std::size_t code_start = rest.find(' ');
      const std::size_t text_start =
          code_start == std::string_view::npos ? std::string_view::npos : rest.find(' ', code_start + 1);
      self->response->status_text =
          text_start == std::string_view::npos ? std::string() : std::string(rest.substr(text_start + 1));
    }
    return size * count;
  }

  // Runs the transfer curl is set up for to its end, or to the call limit. While it
  // waits for the network, the NetworkWait runs every kWaitSlice.
  CURLcode Perform() {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(call_limit_s);
    Clock::time_point next_wait = Clock::now() + kWaitSlice;
    WaitTurns turns(wait);
    given_up = false;
    idle_socket = CURL_SOCKET_BAD;
    const Attached attached(multi, curl);
    for (;;) {
      int running = 0;
      CheckMulti(curl_multi_perform(multi, &running));
      if (running == 0) {
        // The connection the call leaves in the multi handle for the next one, if any.
        if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &idle_socket) != CURLE_OK) idle_socket = CURL_SOCKET_BAD;
        return Result();
      }
      const Clock::time_point now = Clock::now();
      if (now >= deadline) {
        call_limited = true;
        return CURLE_OPERATION_TIMEDOUT;
      }
      if (now >= next_wait) {
        if (turns.Waiting() == WaitChoice::kGiveUp) {
          given_up = true;  // the transfer is taken out unfinished: its connection closes
          return CURLE_ABORTED_BY_CALLBACK;
        }
        next_wait = Clock::now() + kWaitSlice;
        continue;
      }
      const auto until = std::chrono::ceil<std::chrono::milliseconds>(std::min(deadline, next_wait) - now);
      CheckMulti(curl_multi_poll(multi, nullptr, 0, static_cast<int>(until.count()), nullptr));
    }
  }

  // The result of the finished transfer.
  CURLcode Result() {
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl) return message->data.result;
    }
    throw Error("The HTTP transport lost its transfer");
  }

  // libcurl reuses a kept-alive connection while a byte waits on it, which is how a TLS
  // server's close of an idle connection looks (close_notify, then FIN): the request
  // would go out on a closed connection and be lost. A fresh multi handle lets go of
  // that connection first, so the call opens a new one.
  void LeaveAConnectionTheServerLeft() {
    if (idle_socket == CURL_SOCKET_BAD || !ServerLeft(idle_socket)) return;
    CURLM* fresh = curl_multi_init();
    if (fresh == nullptr) throw Error("The HTTP transport could not be initialised");
    curl_multi_cleanup(multi);
    multi = fresh;
    idle_socket = CURL_SOCKET_BAD;
  }

  // Once a request has begun to go out, a failure may come after the peer took it.
  Delivery RequestDelivery() const { return attempts > 0 ? Delivery::kMaybeReceived : Delivery::kNothingSent; }

  void Check(CURLcode code) const {
    if (code == CURLE_OK) return;
    if (code == CURLE_ABORTED_BY_CALLBACK && given_up) {
      throw CallGivenUp(std::string(kCallGivenUpMessage), WithProxy({}), RequestDelivery());
    }
    if (code == CURLE_OPERATION_TIMEDOUT && call_limited) {
      throw Error(CallLimitMessage(call_limit_s), WithProxy({}), RequestDelivery());
    }
    if (code == CURLE_ABORTED_BY_CALLBACK && timed_out) {
      // libcurl's own words for a transfer it ends for silence.
      throw Error("Operation too slow. Less than 1 bytes/sec transferred the last " +
                      std::to_string(receive_timeout_s) + " seconds",
                  WithProxy({}), RequestDelivery());
    }
    // The refused resend: the peer closed the connection without a reply, which libcurl
    // words so on a fresh connection.
    if (code == CURLE_ABORTED_BY_CALLBACK && attempts > 1) {
      throw Error("Empty reply from server", WithProxy({}), Delivery::kMaybeReceived);
    }
    throw Error(error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(code)),
                WithProxy(SystemReason()), RequestDelivery());
  }

  // A failure's details, then the proxy the call went through, if any.
  std::string WithProxy(std::string details) const {
    if (!proxy.empty()) details += (details.empty() ? "Proxy: " : "\nProxy: ") + proxy;
    return details;
  }

  // The system's reason for the failure ("Connection refused"), as the details of the
  // transport's error; "" when the system reported none for this call.
  std::string SystemReason() const {
    const long os_errno = failure_errno_read ? failure_errno : OsErrno(curl);
    if (os_errno == 0) return {};
    return "System error: " + std::error_code(static_cast<int>(os_errno), std::generic_category()).message();
  }
};

void HttpClient::Handle::FreshHandle(const SetUp& set_up) {
  // The kept-alive connections live in the multi handle.
  CURL* fresh = curl_easy_init();
  if (fresh == nullptr) throw Error("The HTTP transport could not be initialised");
  curl_easy_cleanup(curl);
  curl = fresh;
  Check(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error));
  Check(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"));
  Check(curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1));  // keeps the reason phrase
  Check(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
  Check(curl_easy_setopt(curl, CURLOPT_USERAGENT, set_up.user_agent.c_str()));
  // The proxy chosen from the environment, libcurl's own look at it turned off, so the
  // call goes where a failure's details say.
  Check(curl_easy_setopt(curl, CURLOPT_PROXY, set_up.proxy.c_str()));
  Check(curl_easy_setopt(curl, CURLOPT_NOPROXY, ""));
  Check(curl_easy_setopt(curl, CURLOPT_POST, 1L));
  Check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
  Check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
  // A bundle replaces libcurl's CA file; the system's CA folder (CAPATH) stays in
  // force, so the system's authorities are still trusted.
  if (!set_up.ca_bundle.empty()) Check(curl_easy_setopt(curl, CURLOPT_CAINFO, set_up.ca_bundle.c_str()));
  HeaderList connect_to;
  if (!set_up.connect_to.empty()) connect_to.Add(set_up.connect_to);
  connect_to_list = std::move(connect_to);
  if (connect_to_list.get() != nullptr) Check(curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connect_to_list.get()));
  Check(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, set_up.connect_timeout_ms));
  // libcurl drops a connection whose idle time in whole seconds (rounded down) is more
  // than this: one less than the limit drops it once it has been idle the limit.
  Check(curl_easy_setopt(curl, CURLOPT_MAXAGE_CONN, set_up.idle_reuse_limit_s - 1));
  Check(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L));
  Check(curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Handle::OnProgress));
  Check(curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this));
  Check(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Handle::OnBody));
  Check(curl_easy_setopt(curl, CURLOPT_WRITEDATA, this));
  Check(curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Handle::OnHeader));
  Check(curl_easy_setopt(curl, CURLOPT_HEADERDATA, this));
  Check(curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &Handle::OnRequestStart));
  Check(curl_easy_setopt(curl, CURLOPT_PREREQDATA, this));
  Check(curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &Handle::OnDebug));
  Check(curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this));
  Check(curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L));  // the messages go to OnDebug alone
}

HttpClient::HttpClient() : handle_(std::make_unique<Handle>()) {
  InitCurlOnce();
  handle_->multi = curl_multi_init();
  handle_->curl = curl_easy_init();
  if (handle_->multi == nullptr || handle_->curl == nullptr) {
    curl_easy_cleanup(handle_->curl);
    curl_multi_cleanup(handle_->multi);
    throw Error("The HTTP transport could not be initialised");
  }
}

HttpClient::~HttpClient() {
  curl_easy_cleanup(handle_->curl);
  curl_multi_cleanup(handle_->multi);
}

void HttpClient::SetExtraCaBundle(std::string path) { handle_->extra_ca_bundle = std::move(path); }

void HttpClient::SetLoopbackCaBundle(std::string path) { handle_->loopback_ca_bundle = std::move(path); }

void HttpClient::SetConnectTimeout(std::chrono::milliseconds timeout) {
  handle_->connect_timeout_ms = static_cast<long>(timeout.count());
}

void HttpClient::SetReceiveTimeout(std::chrono::seconds timeout) {
  handle_->receive_timeout_s = static_cast<long>(timeout.count());
}

void HttpClient::SetCallLimit(std::chrono::seconds limit) { handle_->call_limit_s = static_cast<long>(limit.count()); }

void HttpClient::SetNetworkWait(NetworkWait* wait) { handle_->wait = wait; }

void HttpClient::SetIdleReuseLimit(std::chrono::seconds limit) {
  if (limit < std::chrono::seconds(1)) throw Error("The idle reuse limit must be a second or more");
  handle_->idle_reuse_limit_s = static_cast<long>(limit.count());
}

void HttpClient::SetUserAgentProduct(std::string_view product) {
  handle_->user_agent = std::string(product) + " " + LibcurlProduct();
}

void HttpClient::RedirectConnections(std::string host_port, std::string to_host_port) {
  handle_->connect_to = std::move(host_port) + ":" + std::move(to_host_port);
}

HttpResponse HttpClient::Post(const std::string& url, std::string_view body, const std::vector<HttpHeader>& headers) {
  Handle& h = *handle_;
  // What runs while a call waits must not start another on the same handle.
  if (h.in_call) throw Error("The HTTP client is busy with another call");
  h.in_call = true;
  const struct CallEnd {
    bool& in_call;
    ~CallEnd() { in_call = false; }
  } call_end{h.in_call};
  h.LeaveAConnectionTheServerLeft();
  HttpResponse response;
  h.response = &response;
  h.error[0] = '\0';
  h.attempts = 0;
  h.watching = false;
  h.uploaded = 0;
  h.timed_out = false;
  h.call_limited = false;
  h.failure_told = false;
  h.failure_errno_read = false;
  h.failure_errno = 0;
  const ProxyChoice proxy = ProxyFromEnvironment(url);
  h.proxy = proxy.proxy.empty() ? std::string() : DescribeProxy(proxy);

  if (h.header_list.get() == nullptr || !SameHeaders(h.header_lines, headers)) {
    HeaderList header_list;
    for (const HttpHeader& header : headers) header_list.Add(HeaderLine(header));
    header_list.Add("Expect:");  // no "100-continue" round trip on large bodies
    h.header_list = std::move(header_list);
    h.header_lines = headers;
  }
  if (h.last_url != url) {
    h.last_url_host = UrlHost(url);
    h.last_url = url;
  }
  Handle::SetUp set_up{.ca_bundle = CaBundleFor(h.last_url_host, h.extra_ca_bundle, h.loopback_ca_bundle),
                       .connect_to = h.connect_to,
                       .proxy = proxy.proxy,
                       .user_agent = h.user_agent,
                       .connect_timeout_ms = h.connect_timeout_ms,
                       .idle_reuse_limit_s = h.idle_reuse_limit_s};
  if (h.set_up != set_up) h.FreshHandle(set_up);
  CURL* curl = h.curl;
  h.Check(curl_easy_setopt(curl, CURLOPT_URL, url.c_str()));
  h.Check(curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data()));
  h.Check(curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())));
  h.Check(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, h.header_list.get()));

  // A handle keeps the errno of its last failure for good, which a later call would
  // report as its own: a call that fails, or leaves an errno behind, leaves the handle
  // for a fresh one.
  h.set_up.reset();
  const CURLcode result = h.Perform();
  h.response = nullptr;
  h.Check(result);
  if (Handle::OsErrno(curl) == 0) h.set_up = std::move(set_up);

  h.Check(curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status));
  const char* content_type = nullptr;
  h.Check(curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &content_type));
  if (content_type != nullptr) response.content_type = content_type;
  return response;
}

}  // namespace kavron
