// Console commands of a connected run (`farm run --connect`): spawn, call, move, hand over and
// destroy the networked probe object. Views are named by their view ids, as `--state` lists them.
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "app/console.h"
#include "app/net_session.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/network_scene.h"

namespace app {
namespace {

engine::NetworkScene* Net(ConsoleContext& context, const std::string& command) {
  engine::NetworkScene* net = engine::NetworkScene::Of(context.engine);
  if (!net || !net->client().InRoom()) {
    engine::log::Error("{}: not in a room (farm run --connect HOST:PORT --room NAME)", command);
    return nullptr;
  }
  return net;
}

engine::NetworkView* View(engine::NetworkScene& net, const ConsoleArgs& args) {
  const int id = args.Int("VIEW");
  engine::NetworkView* view = net.FindView(id);
  if (!view) engine::log::Error("{}: no view {} here", args.command(), id);
  return view;
}

// net-spawn X Z [player]: a probe at (X, 0, Z); a player object goes when its creator leaves.
bool NetSpawnCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const float x = args.Float("X"), z = args.Float("Z");
  const bool player = args.Has("player");
  engine::NetworkScene* net = Net(context, "net-spawn");
  if (!net) return false;
  engine::SceneObject* o = net->Instantiate(kProbeTemplate, {x, 0, z}, engine::Quaternion::Identity(), player);
  if (!o) return false;
  context.out << nlohmann::json{{"command", "net-spawn"}, {"view", o->GetComponent<engine::NetworkView>()->view_id()},
                                {"player_object", player}}
                     .dump()
              << '\n';
  return true;
}

// net-call VIEW ACTOR|others|all|master TEXT: the remote call "Say" through the view.
bool NetCallCommand(ConsoleContext& context, const ConsoleArgs& args) {
  engine::NetworkScene* net = Net(context, "net-call");
  engine::NetworkView* view = net ? View(*net, args) : nullptr;
  if (!view) return false;
  const std::string& to_word = args.Text("ACTOR");
  engine::Target target = engine::Target::Player;
  if (to_word == "others") target = engine::Target::Others;
  else if (to_word == "all") target = engine::Target::All;
  else if (to_word == "master") target = engine::Target::Master;
  const int to = args.Int("ACTOR", engine::kNoActor);
  const std::string& text = args.Text("TEXT");
  if (!net->client().SendCall(target, view->view_id(), "Say", {engine::NetValue(text)}, to)) return false;
  context.out << nlohmann::json{{"command", "net-call"}, {"view", view->view_id()}, {"to", to_word}, {"text", text}}
                     .dump()
              << '\n';
  return true;
}

// net-move VIEW X Z: moves a probe this device owns; its new pose goes out with the next states.
bool NetMoveCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const float x = args.Float("X"), z = args.Float("Z");
  engine::NetworkScene* net = Net(context, "net-move");
  engine::NetworkView* view = net ? View(*net, args) : nullptr;
  if (!view) return false;
  if (!view->IsMine()) {
    engine::log::Error("net-move: view {} belongs to player {}", view->view_id(), view->Owner());
    return false;
  }
  view->transform().SetPosition({x, 0, z});
  context.out << nlohmann::json{{"command", "net-move"}, {"view", view->view_id()}, {"position", {x, 0, z}}}.dump()
              << '\n';
  return true;
}

// net-give VIEW ACTOR: asks the room to give the view to a player (this one to take it).
bool NetGiveCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int actor = args.Int("ACTOR");
  engine::NetworkScene* net = Net(context, "net-give");
  engine::NetworkView* view = net ? View(*net, args) : nullptr;
  if (!view || !net->client().TransferOwnership(view->view_id(), actor)) return false;
  context.out << nlohmann::json{{"command", "net-give"}, {"view", view->view_id()}, {"to", actor}}.dump() << '\n';
  return true;
}

// net-destroy VIEW: asks the room to remove the object everywhere (its owner or the master only).
bool NetDestroyCommand(ConsoleContext& context, const ConsoleArgs& args) {
  engine::NetworkScene* net = Net(context, "net-destroy");
  engine::NetworkView* view = net ? View(*net, args) : nullptr;
  if (!view) return false;
  const engine::ViewId id = view->view_id();
  if (!net->Destroy(&view->object())) return false;
  context.out << nlohmann::json{{"command", "net-destroy"}, {"view", id}}.dump() << '\n';
  return true;
}

const bool kRegistered =
    RegisterConsoleCommand({"net-spawn", {FloatArg("X"), FloatArg("Z"), FlagArg("player")}, NetSpawnCommand}) &&
    RegisterConsoleCommand({"net-call",
                            {IntArg("VIEW"), IntArg("ACTOR").Or("others").Or("all").Or("master"), TextArg("TEXT")},
                            NetCallCommand}) &&
    RegisterConsoleCommand({"net-move", {IntArg("VIEW"), FloatArg("X"), FloatArg("Z")}, NetMoveCommand}) &&
    RegisterConsoleCommand({"net-give", {IntArg("VIEW"), IntArg("ACTOR")}, NetGiveCommand}) &&
    RegisterConsoleCommand({"net-destroy", {IntArg("VIEW")}, NetDestroyCommand});

}  // namespace
}  // namespace app
