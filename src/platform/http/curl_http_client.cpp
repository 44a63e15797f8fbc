/*
 * Fetches https URLs with libcurl, each request owning a multi handle that carries a single easy
 * handle. Get hands out either a running CurlRequest or a RefusedRequest that is already done, so
 * callers poll both alike. Each Poll lets curl do what is ready; curl calls Write with body data
 * during that call, and the outcome lands in result_. Failures go through Finish, which drops any
 * partial body.
 */
#include "platform/http/curl_http_client.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace engine {
namespace {

void GlobalInitOnce() {
  // curl's global setup is per process, so several clients share one call.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A request that is done from the start: one the client refused.
class RefusedRequest final : public HttpRequest {
 public:
  explicit RefusedRequest(std::string error) { result_.error = std::move(error); }
  bool Poll() override { return true; }
  const HttpResult& result() const override { return result_; }

 private:
  HttpResult result_;
};

class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(const std::string& url, const CurlHttpSettings& settings) : max_body_(settings.max_body_bytes) {
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    if (!multi_ || !easy_) {
      // Sets done_, so Poll returns before it would use a null handle.
      Finish("cannot start the request");
      return;
    }
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // A redirect is therefore an ordinary answer: a 302 ends as the error "HTTP 302".
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, settings.connect_timeout_ms);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, settings.total_timeout_ms);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::Write);
    // curl keeps this pointer and the one to error_, so the object must stay at one address until
    // the handle is cleaned up.
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_);
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) Finish("cannot start the request");
  }
  ~CurlRequest() override {
    // The easy handle has to leave the multi handle before either is cleaned up.
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
  }

  bool Poll() override {
    if (done_) return true;
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
      Finish("the transfer failed");
      return true;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      const CURLcode code = msg->data.result;
      if (code != CURLE_OK) {
        // The length limit is tested first because curl itself would report only a write error.
        // Its detailed text comes next, then the generic one for the code.
        Finish(too_long_ ? "the answer is too long" : error_[0] ? error_ : curl_easy_strerror(code));
        return true;
      }
      curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result_.status);
      // curl counts a 404 as a completed transfer, so the status needs its own check.
      if (result_.status < 200 || result_.status >= 300) {
        Finish("HTTP " + std::to_string(result_.status));
        return true;
      }
      result_.ok = true;
      done_ = true;
      return true;
    }
    return false;
  }
  const HttpResult& result() const override { return result_; }

 private:
  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<CurlRequest*>(self);
    const std::size_t n = size * count;
    // With the default limit of 65536 bytes, 65000 held plus 1000 arriving fails, while exactly
    // 65536 is accepted.
    if (r->result_.body.size() + n > r->max_body_) {
      r->too_long_ = true;
      return 0;  // ends the transfer with a write error
    }
    r->result_.body.append(data, n);
    return n;
  }
  void Finish(std::string error) {
    result_.ok = false;
    result_.body.clear();
    result_.error = std::move(error);
    done_ = true;
  }

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  std::size_t max_body_;
  bool done_ = false, too_long_ = false;
  char error_[CURL_ERROR_SIZE] = {};
  HttpResult result_;
};

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpSettings settings) : settings_(settings) { GlobalInitOnce(); }

std::unique_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url) {
  if (!url.starts_with("https://")) return std::make_unique<RefusedRequest>("only https URLs are fetched");
  return std::make_unique<CurlRequest>(url, settings_);
}

}  // namespace engine
