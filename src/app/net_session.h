#pragma once
// `farm run --connect HOST:PORT --room NAME`: the game joins a room of a `farm room` server as a
// client. The session adds the engine's network layer over the real transport and a small
// networked probe object ("NetProbe") that the console's net-* commands spawn, call, move and
// destroy, so that a room can be driven and inspected from scripts before the game's own
// multiplayer objects exist.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/net/call_table.h"

namespace app {

struct NetSessionOptions {
  std::string connect;  // HOST:PORT; empty for a single-player run
  std::string room;
  std::string player = "Player";
  int player_ttl_ms = 15'000;  // of a room this client creates
};

inline constexpr const char* kProbeTemplate = "NetProbe";

// "HOST:PORT" with a port from 1 to 65535.
bool ParseHostPort(const std::string& text, std::string& host, std::uint16_t& port);

// Takes the engine's network layer online, connects and joins (or creates, with the game's room
// options) the room, waiting up to ten seconds of real time. False, with `error` saying why, when
// that fails. Called before the game scene's first frame, so that the game starts in the room.
bool JoinNetworkRoom(engine::Engine& engine, const NetSessionOptions& options, std::string& error);

// The probe's remote call: "Say" (string) records who said what.
class NetProbe : public engine::Component, public engine::CallReceiver {
 public:
  struct Heard {
    engine::ActorNumber from;
    std::string text;
  };
  std::vector<Heard> heard;

  void Say(const engine::CallInfo& info, std::string text) { heard.push_back({info.sender.actor, std::move(text)}); }
  const engine::CallTableBase& Calls() const override;
};

}  // namespace app
