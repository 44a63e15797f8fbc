/*
 * Checks the wire format from both sides: valid messages must survive encoding and decoding, and
 * bad bytes must be refused with a reason. EveryKindCall and Samples supply the valid messages for
 * the round-trip, cutting and random-damage tests. Raw writes malformed messages byte by byte.
 * Results are mostly compared as encoded bytes, so a message that decodes must encode back to the
 * same input.
 */
#include "platform/net/wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "platform/core/byte_reader.h"
#include "platform/core/byte_writer.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The first twelve arguments follow the order of the kind numbers, which the round-trip test
// relies on: argument k has kind k + 1. The thirteenth is an empty array, to cover a length of
// zero. The smallest int is written as a subtraction because 2147483648 does not fit in an int
// literal.
CallMessage EveryKindCall() {
  CallMessage c;
  c.view = 1'000'007;
  c.name = "SyncWeather";
  c.args = {NetValue(std::int32_t{-5}),
            NetValue(2.5f),
            NetValue(true),
            NetValue(std::uint8_t{200}),
            NetValue(Vector2{1, -2}),
            NetValue(Vector3{296.761f, 26, 331.376f}),
            NetValue(Quaternion::Euler(0, 90, 0)),
            NetValue(std::string("Player Joined: Bea")),
            NetValue(std::vector<std::int32_t>{1, 2, 3, -2147483647 - 1}),
            NetValue(std::vector<bool>{true, false, true}),
            NetValue(std::vector<std::uint8_t>{0, 255, 7}),
            NetValue(std::vector<Vector2>{{1, 2}, {3, 4}}),
            NetValue(std::vector<std::int32_t>{})};
  return c;
}

// The two state entries cover a view without a body and one with velocities. The final call has no
// arguments at all.
std::vector<Message> Samples() {
  StateMessage state{12.25, {}};
  state.views.push_back({3, {1, 2, 3}, Quaternion::Identity(), false, {}, {}});
  state.views.push_back({2'000'001, {-4, 5, 6}, Quaternion::Euler(10, 20, 30), true, {1, 0, 0}, {0, 0.5f, 0}});
  SpawnMessage spawn{"Implements/HVXA_3pt_Plow", {10, 0, 20}, Quaternion::Euler(0, 45, 0), 2, 2, true,
                     {2'000'001, 2'000'002}};
  return {EveryKindCall(), state, spawn, DestroyMessage{2'000'001}, OwnershipMessage{5, 3},
          CallMessage{9, "Ping", {}}};
}

TEST(Wire, RoundTripsEveryMessageAndArgumentKind) {
  for (const Message& m : Samples()) {
    SCOPED_TRACE(KindName(m));
    Bytes bytes = EncodeMessage(m);
    std::string error;
    auto back = DecodeMessage(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(EncodeMessage(*back), bytes);
  }
  auto back = DecodeMessage(EncodeMessage(EveryKindCall()));
  const auto& call = std::get<CallMessage>(*back);
  EXPECT_EQ(call.name, "SyncWeather");
  ASSERT_EQ(call.args.size(), 13u);
  // Kind numbers start at 1, so the int at index 0 has kind 1 and the string at index 7 has kind
  // 8.
  for (int k = 0; k < kNetKindCount; ++k) EXPECT_EQ(static_cast<int>(KindOf(call.args[k])), k + 1);
  EXPECT_EQ(std::get<std::string>(call.args[7]), "Player Joined: Bea");
  EXPECT_EQ(std::get<std::vector<std::int32_t>>(call.args[8]).back(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(std::get<std::vector<bool>>(call.args[9]), (std::vector<bool>{true, false, true}));
}

TEST(Wire, PacketsCarryRouteAndSender) {
  const Message m = CallMessage{4, "SyncPosWithMaster", {NetValue(Vector3{1, 2, 3})}};
  Bytes client = EncodeClientPacket(Route::Player, 3, m);
  ByteReader in(client);
  auto header = ReadClientPacketHeader(in, nullptr);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->route, Route::Player);
  EXPECT_EQ(header->actor, 3);
  // After the header has been read, in.Position() is where the message starts. The remaining bytes
  // go into the server packet unchanged, so a relay can swap the route for the sender without
  // decoding the message.
  Bytes server = EncodeServerPacket(2, std::span<const std::uint8_t>(client).subspan(in.Position()));
  auto packet = DecodeServerPacket(server);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->sender, 2);
  EXPECT_EQ(std::get<CallMessage>(packet->message).name, "SyncPosWithMaster");
}

TEST(Wire, EveryCutOfEveryMessageIsRefused) {
  for (const Message& m : Samples()) {
    Bytes bytes = EncodeMessage(m);
    // Covers every proper prefix, from no bytes at all to one byte short.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      std::string error;
      EXPECT_FALSE(DecodeMessage(std::span(bytes.data(), n), &error)) << KindName(m) << " cut at " << n;
      EXPECT_FALSE(error.empty());
    }
  }
}

// Writes the head bytes, then whatever `body` adds. The default `body` is an empty std::function,
// which tests false and is skipped.
Bytes Raw(std::initializer_list<std::uint8_t> head, const std::function<void(ByteWriter&)>& body = {}) {
  ByteWriter w;
  for (auto b : head) w.WriteU8(b);
  if (body) body(w);
  return w.Take();
}

TEST(Wire, DamagedMessagesAreRefusedWithAReason) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Call: kind 1, view, name, argument count, arguments.
  auto call = [](std::initializer_list<std::uint8_t> args_bytes, std::uint32_t count = 1) {
    return Raw({1, 5, 4, 'P', 'i', 'n', 'g'}, [&](ByteWriter& w) {
      w.WriteVarU32(count);
      for (auto b : args_bytes) w.WriteU8(b);
    });
  };
  // Each entry holds a name for the trace, the bytes, and a piece of text the error must contain.
  // Checking the reason shows that the message failed for the intended fault and not for an
  // earlier one.
  const std::vector<std::tuple<std::string, Bytes, std::string>> cases = {
      {"unknown message kind", Raw({9, 0}), "unknown message kind"},
      {"unknown argument kind", call({77, 0}), "unknown argument kind"},
      {"bool that is not 0 or 1", call({3, 2}), "bad bool"},
      {"too many arguments", call({}, 1000), "too many arguments"},
      {"array longer than the message", call({9, 0xff, 0xff, 0xff, 0x0f}), "truncated"},
      {"string longer than the message", call({8, 0x80, 0x80, 0x80, 0x80, 0x01}), "truncated"},
      {"over-long varint", call({9, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}), "truncated"},
      {"NaN float", Raw({1, 5, 1, 'P', 1, 2}, [&](ByteWriter& w) { w.WriteF32(nan); }), "non-finite"},
      {"infinite vector", Raw({1, 5, 1, 'P', 1, 6}, [&](ByteWriter& w) {
         w.WriteF32(1);
         // Only the middle component is infinite, so checking just the first one would not be
         // enough.
         w.WriteF32(inf);
         w.WriteF32(1);
       }), "non-finite"},
      {"zero rotation", Raw({1, 5, 1, 'P', 1, 7}, [&](ByteWriter& w) {
         for (int i = 0; i < 4; ++i) w.WriteF32(0);
       }), "degenerate rotation"},
      {"call name too long", Raw({1, 5}, [&](ByteWriter& w) {
         w.WriteVarU32(300);
         // All 300 characters are really present, so the refusal comes from the length limit and
         // not from missing data.
         for (int i = 0; i < 300; ++i) w.WriteU8('a');
         w.WriteVarU32(0);
       }), "call name too long"},
      {"view id past int range", Raw({4, 0xff, 0xff, 0xff, 0xff, 0x0f}), "id out of range"},
      {"spawn without views", Raw({3, 1, 'X'}, [&](ByteWriter& w) {
         for (int i = 0; i < 3; ++i) w.WriteF32(0);
         for (int i = 0; i < 3; ++i) w.WriteF32(0);
         // Completes the rotation (0, 0, 0, 1). Four zeros would be refused as degenerate before
         // the view count was reached.
         w.WriteF32(1);
         w.WriteU8(1);
         w.WriteU8(1);
         w.WriteU8(0);
         w.WriteVarU32(0);
       }), "spawn without views"},
      {"state count larger than the message", Raw({2}, [&](ByteWriter& w) {
         w.WriteF64(1);
         // Announces 100000 entries with nothing after them.
         w.WriteVarU32(100000);
       }), "truncated"},
      {"trailing bytes", [] {
         Bytes b = EncodeMessage(Message{DestroyMessage{3}});
         // The message in front is complete and valid, so the decoder has to notice that input is
         // left over.
         b.push_back(0);
         return b;
       }(), "trailing bytes"},
  };
  for (const auto& [name, bytes, reason] : cases) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(DecodeMessage(bytes, &error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(Wire, RandomDamageNeverCrashes) {
  // The fixed seed gives the same damage on every run, so a failure can be repeated.
  std::mt19937 rng(99);
  for (const Message& m : Samples()) {
    const Bytes good = EncodeMessage(m);
    for (int i = 0; i < 2000; ++i) {
      Bytes b = good;
      // One to four writes, since rng() % 4 is 0 to 3. A write may hit the same place twice or put
      // back the old value, so a round can leave the message intact; a successful decode is
      // therefore not a failure.
      int flips = 1 + static_cast<int>(rng() % 4);
      for (int f = 0; f < flips; ++f) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
      auto decoded = DecodeMessage(b);
      if (decoded) {
        // Whatever survives re-encodes to a message that decodes again.
        EXPECT_TRUE(DecodeMessage(EncodeMessage(*decoded)));
      }
    }
  }
}

}  // namespace
}  // namespace engine
