// libFuzzer target: any bytes as what the room server and a client read from the network: a
// client frame, a server frame, a game message and a server packet, and a client packet run
// through the room rules of a room with two players. Every read must end in a value or a reason,
// a decoded frame must encode to bytes that decode again, and nothing may crash or allocate much.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/core/log.h"
#include "platform/net/room_protocol.h"
#include "platform/net/room_server.h"
#include "platform/net/view_table.h"
#include "platform/net/wire.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "room_frames_fuzz: %s\n", what);
  std::abort();
}

struct Discard final : engine::RoomServerOutput {
  void Deliver(engine::PeerId, engine::BackendEvent) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::log::CaptureSink quiet;  // per input, so the lines it keeps stay few
  const std::span<const std::uint8_t> bytes(data, size);
  if (auto frame = engine::DecodeClientFrame(bytes)) {
    Check(engine::DecodeClientFrame(engine::EncodeClientFrame(*frame)).has_value(), "client frame does not round-trip");
  }
  if (auto frame = engine::DecodeServerFrame(bytes)) {
    Check(engine::DecodeServerFrame(engine::EncodeServerFrame(*frame)).has_value(), "server frame does not round-trip");
  }
  if (auto message = engine::DecodeMessage(bytes)) {
    Check(engine::DecodeMessage(engine::EncodeMessage(*message)).has_value(), "message does not round-trip");
    if (auto* spawn = std::get_if<engine::SpawnMessage>(&*message)) engine::ViewTable().CheckSpawn(*spawn, 2);
  }
  engine::DecodeServerPacket(bytes);

  Discard out;
  engine::RoomServer server(out);
  for (engine::PeerId peer : {1, 2}) {
    server.Connect(peer, "v", "p");
    server.Join(peer, "R", engine::RoomOptions{}, engine::JoinMode::JoinOrCreate);
  }
  server.Receive(2, bytes);
  Check(server.PlayerCount("v", "R") == 2, "a packet changed who is in the room");
  return 0;
}
