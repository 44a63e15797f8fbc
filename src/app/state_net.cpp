// `farm run --state` of a connected run: the room, its players and master, the network time, and
// every networked object here with its owner, creator, pose, a player marker's name tag and the
// calls its probe heard.
#include <nlohmann/json.hpp>

#include "app/net_session.h"
#include "app/state.h"
#include "platform/core/scene.h"
#include "platform/net/network_scene.h"
#include "platform/render/mesh_renderer.h"
#include "ui/text_mesh_lookat.h"

namespace app {
namespace {

void WriteNetwork(const RunContext&, engine::Engine& engine, nlohmann::json& state) {
  engine::NetworkScene* net = engine::NetworkScene::Of(engine);
  if (!net) return;
  const engine::NetworkClient& c = net->client();
  nlohmann::json n;
  n["state"] = std::string(engine::Name(c.State()));
  n["room"] = c.RoomName();
  n["actor"] = c.LocalActor();
  n["master"] = c.MasterActor();
  n["time"] = c.Time();
  n["players"] = nlohmann::json::array();
  for (const engine::Player& p : c.Players()) n["players"].push_back({{"actor", p.actor}, {"name", p.name}});
  n["objects"] = nlohmann::json::array();
  for (const auto& [root, spawn] : c.Views().Spawns()) {
    nlohmann::json o{{"view", root},         {"template", spawn.template_name}, {"owner", c.OwnerOf(root)},
                     {"creator", spawn.creator}, {"player_object", spawn.player_object}};
    if (engine::NetworkView* view = net->FindView(root)) {
      const engine::Vector3 p = view->transform().position();
      o["position"] = {p.x, p.y, p.z};
      // A player's marker: the name over it, and whether it is drawn here (not on its own device).
      if (const auto* tag = view->GetComponent<game::TextMeshLookat>()) {
        o["name_tag"] = tag->name;
        const auto* model = view->GetComponent<engine::MeshRenderer>();
        o["shown"] = model && model->enabled();
      }
      if (auto* probe = view->GetComponent<NetProbe>()) {
        o["heard"] = nlohmann::json::array();
        for (const auto& h : probe->heard) o["heard"].push_back({{"from", h.from}, {"text", h.text}});
      }
    }
    n["objects"].push_back(std::move(o));
  }
  state["network"] = std::move(n);
}

const bool kRegistered = RegisterStateWriter("network", WriteNetwork);

}  // namespace
}  // namespace app
