// The HTTPS client's safety at its edges: what may go into a URL, and requests that must fail
// (not https, nobody listening) end as failures without blocking the caller.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/http/curl_http_client.h"
#include "platform/http/http_client.h"

namespace engine {
namespace {

TEST(HttpClientTest, OnlyPlainHostsAreTakenAndQueryValuesAreEncoded) {
  struct Case {
    const char* host;
    bool valid;
  };
  const Case cases[] = {{"support.example", true}, {"10.0.0.7", true},       {"h-1.example:8443", true},
                        {"", false},               {"h.example/", false},    {"h.example?x=1", false},
                        {"user@h.example", false}, {"h.example:", false},    {"h.example:80a", false},
                        {"h.example:1:2", false},  {"https://h.example", false}, {"-h.example", false},
                        {"h example", false},      {"h.example#f", false}};
  for (const Case& c : cases) EXPECT_EQ(ValidUrlHost(c.host), c.valid) << c.host;
  EXPECT_EQ(UrlEncode("AB12"), "AB12");
  EXPECT_EQ(UrlEncode("a b&c=d/%"), "a%20b%26c%3Dd%2F%25");
  EXPECT_EQ(UrlEncode("-._~"), "-._~");
}

// Polls `request` as a frame loop would, for at most `limit`; the polls it took, -1 when it did not end.
int PollUntilDone(HttpRequest& request, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (int polls = 1; std::chrono::steady_clock::now() < end; ++polls) {
    const auto before = std::chrono::steady_clock::now();
    const bool done = request.Poll();
    // A poll does what is ready and returns; it never waits out the connection.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    if (done) return polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

TEST(HttpClientTest, RequestsThatCannotSucceedEndAsFailures) {
  CurlHttpClient client({.connect_timeout_ms = 2000, .total_timeout_ms = 3000});
  for (const char* url : {"http://127.0.0.1:1/", "ftp://127.0.0.1/", "https://127.0.0.1:1/game_requests/x?device=A&dlc=0"}) {
    SCOPED_TRACE(url);
    auto request = client.Get(url);
    ASSERT_NE(request, nullptr);
    ASSERT_GT(PollUntilDone(*request, std::chrono::seconds(10)), 0);
    EXPECT_FALSE(request->result().ok);
    EXPECT_FALSE(request->result().error.empty());
    EXPECT_TRUE(request->result().body.empty());
  }
}

}  // namespace
}  // namespace engine
