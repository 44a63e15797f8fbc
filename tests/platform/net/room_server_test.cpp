// The room server's own limits, below any transport.
#include "platform/net/room_server.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace engine {
namespace {

struct Discard final : RoomServerOutput {
  void Deliver(PeerId, BackendEvent) override {}
};

TEST(RoomServer, AConnectionOverItsRatesIsHeldBackUntilTheyRefill) {
  Discard out;
  RoomServer server(out, RoomServerLimits{10, 5, 1000, 2000});
  log::CaptureSink logs;
  struct Step {
    double advance;     // s before the frame
    std::size_t bytes;  // of the frame
    bool admitted;
  };
  const std::vector<Step> steps = {
      {0, 100, true},   {0, 100, true},  {0, 100, true},  {0, 100, true}, {0, 100, true},
      {0, 100, false},                     // the packet burst is spent
      {0.1, 100, true}, {0, 100, false},   // one packet back after a tenth of a second
      {1, 2500, false},                    // larger than the byte burst, however long it waited
      {0, 1500, true},  {0, 900, false},   // the bytes ran out first
      {1, 900, true},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    server.Advance(steps[i].advance);
    EXPECT_EQ(server.Admit(7, steps[i].bytes), steps[i].admitted) << "step " << i;
  }
  // One line a second at most, naming the connection.
  EXPECT_EQ(logs.Count("Room service: dropping what connection 7"), 2);
  // Another connection has its own buckets.
  EXPECT_TRUE(server.Admit(8, 1000));
  // No limits, no refusals.
  RoomServer open(out);
  for (int i = 0; i < 10'000; ++i) ASSERT_TRUE(open.Admit(1, 1'000'000));
}

}  // namespace
}  // namespace engine
