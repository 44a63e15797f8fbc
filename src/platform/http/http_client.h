#pragma once
// HTTPS GET requests that never hold up a frame: a request is started, then polled once a frame
// (Poll does only the work that is ready) until it is done. The engine holds one client as a
// subsystem; the headless runner adds the real one (CurlHttpClient), tests add a fake, and a game
// without a client sends nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine_subsystem.h"

namespace engine {

class Engine;

struct HttpResult {
  bool ok = false;  // a 2xx answer arrived whole
  long status = 0;  // the HTTP status; 0 when no answer came
  std::string body;
  std::string error;  // why it failed: the transport's error text or "HTTP <status>"; empty when ok
};

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  // Moves the request on without blocking; true once it is done (then result() holds its end).
  virtual bool Poll() = 0;
  virtual const HttpResult& result() const = 0;
};

class HttpClient : public EngineSubsystem {
 public:
  // The engine's client; null when it has none.
  static HttpClient* Of(const Engine& engine);
  // Starts a GET of `url`. The real client takes only https URLs and checks the server's
  // certificate; a refused URL gives a request that is done at once with its error.
  virtual std::unique_ptr<HttpRequest> Get(const std::string& url) = 0;
};

// `text` as a URL query value: unreserved characters as they are, every other byte as %XX.
std::string UrlEncode(std::string_view text);
// Whether `host` is a plain host name or address with an optional port (letters, digits, '.',
// '-' and one ':' before digits), so that it cannot change the rest of a URL it goes into.
bool ValidUrlHost(std::string_view host);

}  // namespace engine
