// The frames between a client and the room server over the real transport.
#include "platform/net/room_protocol.h"

#include <gtest/gtest.h>

#include "platform/core/byte_writer.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Join appears twice, once with its options and last name filled in and once with both left empty,
// so both shapes go through the round trip.
std::vector<ClientFrame> ClientSamples() {
  RoomOptions options{4, 15'000, 0};
  return {client_frame::Hello{kRoomProtocolVersion, "farm-1", "Bea"},
          client_frame::Join{JoinMode::JoinOrCreate, "K7QZ", options, "K7QZ"},
          client_frame::Join{JoinMode::Join, "K7QZ", {}, {}},
          client_frame::Leave{},
          client_frame::Game{EncodeClientPacket(Route::Master, kNoActor, Message{DestroyMessage{2'000'001}})},
          client_frame::Ping{12.5}};
}

// The order matters: the round trip test picks the Joined sample by index 2 and the Packet sample
// by index 8. Add new samples at the end, or change those indices too.
std::vector<ServerFrame> ServerSamples() {
  using namespace backend_event;
  return {BackendEvent{Connected{}},
          BackendEvent{ConnectFailed{ConnectFailCause::VersionRejected}},
          BackendEvent{Joined{"K7QZ", 2, 1, {{1, "Al"}, {2, "Bea"}}}},
          BackendEvent{JoinFailed{JoinFailCode::RoomFull, "Room is full"}},
          BackendEvent{PlayerEntered{{3, "Cy"}}},
          BackendEvent{PlayerLeft{3}},
          BackendEvent{MasterChanged{2}},
          BackendEvent{LeftRoom{}},
          BackendEvent{Packet{EncodeServerPacket(2, Message{OwnershipMessage{5, 2}})}},
          Pong{12.5, 100.25}};
}

// Frames are compared by encoding the decoded one again, so no equality between frame types is
// needed. A field that the encoder itself left out would not show this way, which is why the
// Joined frame is also checked by its fields at the end.
TEST(RoomProtocol, EveryFrameRoundTripsAndEveryCutOfItIsRefused) {
  for (const ClientFrame& f : ClientSamples()) {
    SCOPED_TRACE(f.index());
    const Bytes bytes = EncodeClientFrame(f);
    std::string error;
    auto back = DecodeClientFrame(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(EncodeClientFrame(*back), bytes);
    // A game frame carries the rest of the frame, so only its kind byte alone can be cut short.
    const std::size_t shortest = std::holds_alternative<client_frame::Game>(f) ? 1 : bytes.size();
    // Each proper prefix is tried, from no bytes up to one short of the whole.
    for (std::size_t n = 0; n < shortest; ++n) EXPECT_FALSE(DecodeClientFrame({bytes.data(), n})) << n;
  }
  for (const ServerFrame& f : ServerSamples()) {
    SCOPED_TRACE(f.index());
    const Bytes bytes = EncodeServerFrame(f);
    std::string error;
    auto back = DecodeServerFrame(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(EncodeServerFrame(*back), bytes);
    // The kind byte comes from encoding the packet sample, so the test does not repeat its number.
    // Packets get the same exception as game frames above: only the empty prefix must fail.
    const bool packet = bytes[0] == EncodeServerFrame(ServerSamples()[8])[0];
    for (std::size_t n = 0; n < (packet ? 1 : bytes.size()); ++n) EXPECT_FALSE(DecodeServerFrame({bytes.data(), n})) << n;
  }
  const auto joined = std::get<backend_event::Joined>(std::get<BackendEvent>(*DecodeServerFrame(EncodeServerFrame(ServerSamples()[2]))));
  EXPECT_EQ(joined.players, (std::vector<Player>{{1, "Al"}, {2, "Bea"}}));
  EXPECT_EQ(joined.local_actor, 2);
}

TEST(RoomProtocol, DamagedFramesAreRefusedWithAReason) {
  // Builds a frame from raw bytes followed by a string. With no text given, an encoded empty
  // string still ends the frame, which is where some of the cases below get their last byte.
  auto with = [](std::initializer_list<std::uint8_t> head, std::string_view text = {}) {
    ByteWriter w;
    for (std::uint8_t b : head) w.WriteU8(b);
    w.WriteString(text);
    return w.Take();
  };
  // The length is in groups of seven bits, low group first: 0x80 gives 0 and says more follows,
  // 0x02 gives 2 * 128 = 256.
  Bytes long_name = with({1, kRoomProtocolVersion, 0x80, 0x02});  // a 256-byte game version
  // Enough bytes follow to cover the announced length, so the refusal must come from the limit and
  // not from a short frame.
  long_name.resize(long_name.size() + 256, 'x');
  struct Case {
    const char* what;
    Bytes bytes;
    bool from_client;
    std::string why;
  };
  // Each frame is meant to break one rule, and the exact reason is compared, so a frame refused
  // for something else fails too. The case of 100 players announces far more than its few
  // remaining bytes can hold and must end as truncated.
  const std::vector<Case> cases = {
      {"empty", {}, true, "truncated or damaged"},
      {"unknown client kind", {42}, true, "unknown frame kind 42"},
      {"unknown server kind", {0}, false, "unknown frame kind 0"},
      {"name too long", long_name, true, "game version too long"},
      {"unknown join mode", with({2, 7, 0, 4, 0, 0, 0}), true, "unknown join mode"},
      {"trailing bytes", with({3, 0}), true, "trailing bytes"},
      {"actor zero", with({6, 0}), false, "actor out of range"},
      {"actor past the range", with({7, 0xff, 0xff, 0x03}), false, "actor out of range"},
      {"join failure code", with({4, 9, 0}), false, "unknown join failure code"},
      {"no players", with({3, 1, 'R', 1, 1, 0}), false, "player count out of range"},
      {"more players than bytes", with({3, 1, 'R', 1, 1, 100, 1, 0}), false, "truncated or damaged"},
      {"cause", with({2, 9}), false, "unknown cause"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    const bool decoded = c.from_client ? DecodeClientFrame(c.bytes, &why).has_value() : DecodeServerFrame(c.bytes, &why).has_value();
    EXPECT_FALSE(decoded);
    EXPECT_EQ(why, c.why);
  }
  // Times that no clock reaches.
  ByteWriter ping;
  // 1e300 is a finite number, so a check for infinity or NaN alone would let it through; the
  // decoder has to test the range.
  ping.WriteU8(5);
  ping.WriteF64(1e300);
  std::string why;
  EXPECT_FALSE(DecodeClientFrame(ping.Bytes(), &why));
  EXPECT_EQ(why, "time out of range");
}

}  // namespace
}  // namespace engine
