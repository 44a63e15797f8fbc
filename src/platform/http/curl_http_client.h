#pragma once
// The real HTTPS client over libcurl's multi interface, polled from the main thread: https only,
// the server's certificate and host name checked, no redirects, bounded connect and total times
// and a bounded answer.
#include <cstddef>

#include "platform/http/http_client.h"

namespace engine {

struct CurlHttpSettings {
  long connect_timeout_ms = 10000;
  long total_timeout_ms = 20000;
  std::size_t max_body_bytes = 64 * 1024;  // a longer answer fails
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlHttpSettings settings = {});
  std::unique_ptr<HttpRequest> Get(const std::string& url) override;

 private:
  CurlHttpSettings settings_;
};

}  // namespace engine
