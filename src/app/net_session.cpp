#include "app/net_session.h"

#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/enet_transport.h"
#include "platform/net/network_listener.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/net/observed_transform.h"

namespace app {
namespace {

// Rooms are kept apart by this: a client of another build finds no room of this one.
constexpr const char* kMultiplayerVersion = "farm-1";
constexpr double kJoinLimit = 10;  // s of real time

// Why a connect or a join failed, in the service's words.
struct JoinWatcher final : engine::NetworkListener {
  std::string why;
  void OnConnectFailed(engine::ConnectFailCause cause) override { why = std::string(engine::Name(cause)); }
  void OnJoinRoomFailed(engine::JoinFailCode code, const std::string& message) override {
    why = std::string(engine::Name(code)) + ": " + message;
  }
};

}  // namespace

const engine::CallTableBase& NetProbe::Calls() const {
  static const auto table = engine::CallTable<NetProbe>().Add("Say", &NetProbe::Say);
  return table;
}

bool ParseHostPort(const std::string& text, std::string& host, std::uint16_t& port) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string digits = text.substr(colon + 1);
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const int n = std::stoi(digits);
  if (n < 1 || n > 65535) return false;
  host = text.substr(0, colon);
  port = static_cast<std::uint16_t>(n);
  return true;
}

bool JoinNetworkRoom(engine::Engine& engine, const NetSessionOptions& options, std::string& error) {
  std::string host;
  std::uint16_t port = 0;
  if (!ParseHostPort(options.connect, host, port)) {
    error = "--connect wants HOST:PORT, not \"" + options.connect + "\"";
    return false;
  }
  engine.templates().Register(kProbeTemplate, [](engine::Scene& s) {
    engine::SceneObject* o = s.CreateObject(kProbeTemplate);
    o->AddComponent<engine::NetworkView>();
    o->AddComponent<engine::ObservedTransform>();
    o->AddComponent<NetProbe>();
    return o;
  });
  engine::EnetClientOptions transport;
  transport.host = host;
  transport.port = port;
  engine::NetworkScene* net = engine::NetworkScene::Of(engine);
  if (!net) net = engine.AddSubsystem(std::make_unique<engine::NetworkScene>(engine, nullptr));
  engine::NetworkClient& c = net->client();
  // The game scene starts single player offline; a client goes online before its game starts.
  c.SetOfflineMode(false);
  if (!c.SetOnlineBackend(engine::MakeEnetClient(transport))) {
    error = "the network layer is busy";
    return false;
  }
  c.SetPlayerName(options.player);
  JoinWatcher watcher;
  c.AddListener(&watcher);
  c.ConnectUsingSettings(kMultiplayerVersion);

  // The game's room: four players, the given time to live, closed as soon as it is empty.
  engine::RoomOptions room;
  room.max_players = 4;
  room.player_ttl_ms = options.player_ttl_ms;
  room.empty_room_ttl_ms = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kJoinLimit);
  bool asked = false;
  while (std::chrono::steady_clock::now() < end) {
    c.Service(0);
    if (c.InRoom()) {
      c.RemoveListener(&watcher);
      engine::log::Info("Network: joined room {} as player {} ({} in the room)", c.RoomName(), c.LocalActor(),
                        c.Players().size());
      return true;
    }
    if (c.State() == engine::ClientState::Connected) {
      if (asked) break;  // the join was refused: back to connected
      c.JoinOrCreateRoom(options.room, room, options.room);
      asked = true;
    }
    if (c.State() == engine::ClientState::Disconnected) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  c.RemoveListener(&watcher);
  error = (asked ? "could not join room " + options.room + " on " + options.connect
                 : "could not connect to the room server " + options.connect) +
          (watcher.why.empty() ? std::string() : " (" + watcher.why + ")");
  return false;
}

}  // namespace app
