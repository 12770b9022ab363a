#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

namespace kavron::bench {

// The bare baseline of a gateway call: one libcurl easy handle (its connection kept
// alive between posts) sending a SOAP body with the headers the client sends, the reply
// body collected, nothing else.
class BareCurlPoster {
 public:
  BareCurlPoster(const std::string& url, const std::string& soap_action_line) : curl_(curl_easy_init()) {
    headers_ = curl_slist_append(nullptr, "Content-Type: text/xml; charset=\"utf-8\"");
    headers_ = curl_slist_append(headers_, soap_action_line.c_str());
    headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply_);
    curl_easy_setopt(
        curl_, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* out) {
          static_cast<std::string*>(out)->append(data, size * count);
          return size * count;
        });
  }
  ~BareCurlPoster() {
    curl_slist_free_all(headers_);
    curl_easy_cleanup(curl_);
  }
  BareCurlPoster(const BareCurlPoster&) = delete;
  BareCurlPoster& operator=(const BareCurlPoster&) = delete;

  // Posts body (which must stay alive until the next post); false when libcurl failed.
  bool Post(const std::string& body) {
    reply_.clear();
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    return curl_easy_perform(curl_) == CURLE_OK;
  }
  const std::string& Reply() const { return reply_; }
  // The connections the last post opened: 0 when it reused the kept-alive one.
  long LastPostConnections() const {
    long connections = 0;
    curl_easy_getinfo(curl_, CURLINFO_NUM_CONNECTS, &connections);
    return connections;
  }

 private:
  CURL* curl_;
  curl_slist* headers_ = nullptr;
  std::string reply_;
};

}  // namespace kavron::bench
