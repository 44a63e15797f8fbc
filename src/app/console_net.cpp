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

engine::NetworkView* View(engine::NetworkScene& net, const ConsoleArgs& args, std::size_t i) {
  int id = 0;
  if (!ParseArg(args, i, id)) return nullptr;
  engine::NetworkView* view = net.FindView(id);
  if (!view) engine::log::Error("{}: no view {} here", args[0], id);
  return view;
}

// net-spawn X Z [player]: a probe at (X, 0, Z); a player object goes when its creator leaves.
bool NetSpawnCommand(ConsoleContext& context, const ConsoleArgs& args) {
  float x = 0, z = 0;
  if (args.size() < 3 || args.size() > 4 || !ParseArg(args, 1, x) || !ParseArg(args, 2, z)) {
    engine::log::Error("net-spawn: usage: net-spawn X Z [player]");
    return false;
  }
  const bool player = args.size() == 4 && args[3] == "player";
  if (args.size() == 4 && !player) {
    engine::log::Error("net-spawn: \"{}\" is not \"player\"", args[3]);
    return false;
  }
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

// net-call VIEW others|all|master|ACTOR TEXT: the remote call "Say" through the view.
bool NetCallCommand(ConsoleContext& context, const ConsoleArgs& args) {
  if (args.size() != 4) {
    engine::log::Error("net-call: usage: net-call VIEW others|all|master|ACTOR TEXT");
    return false;
  }
  engine::NetworkScene* net = Net(context, "net-call");
  engine::NetworkView* view = net ? View(*net, args, 1) : nullptr;
  if (!view) return false;
  engine::Target target = engine::Target::Player;
  int to = engine::kNoActor;
  if (args[2] == "others") target = engine::Target::Others;
  else if (args[2] == "all") target = engine::Target::All;
  else if (args[2] == "master") target = engine::Target::Master;
  else if (!ParseArg(args, 2, to)) return false;
  if (!net->client().SendCall(target, view->view_id(), "Say", {engine::NetValue(args[3])}, to)) return false;
  context.out << nlohmann::json{{"command", "net-call"}, {"view", view->view_id()}, {"to", args[2]}, {"text", args[3]}}
                     .dump()
              << '\n';
  return true;
}

// net-move VIEW X Z: moves a probe this device owns; its new pose goes out with the next states.
bool NetMoveCommand(ConsoleContext& context, const ConsoleArgs& args) {
  float x = 0, z = 0;
  if (args.size() != 4 || !ParseArg(args, 2, x) || !ParseArg(args, 3, z)) {
    engine::log::Error("net-move: usage: net-move VIEW X Z");
    return false;
  }
  engine::NetworkScene* net = Net(context, "net-move");
  engine::NetworkView* view = net ? View(*net, args, 1) : nullptr;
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
  int actor = 0;
  if (args.size() != 3 || !ParseArg(args, 2, actor)) {
    engine::log::Error("net-give: usage: net-give VIEW ACTOR");
    return false;
  }
  engine::NetworkScene* net = Net(context, "net-give");
  engine::NetworkView* view = net ? View(*net, args, 1) : nullptr;
  if (!view || !net->client().TransferOwnership(view->view_id(), actor)) return false;
  context.out << nlohmann::json{{"command", "net-give"}, {"view", view->view_id()}, {"to", actor}}.dump() << '\n';
  return true;
}

// net-destroy VIEW: asks the room to remove the object everywhere (its owner or the master only).
bool NetDestroyCommand(ConsoleContext& context, const ConsoleArgs& args) {
  if (args.size() != 2) {
    engine::log::Error("net-destroy: usage: net-destroy VIEW");
    return false;
  }
  engine::NetworkScene* net = Net(context, "net-destroy");
  engine::NetworkView* view = net ? View(*net, args, 1) : nullptr;
  if (!view) return false;
  const engine::ViewId id = view->view_id();
  if (!net->Destroy(&view->object())) return false;
  context.out << nlohmann::json{{"command", "net-destroy"}, {"view", id}}.dump() << '\n';
  return true;
}

const bool kSpawn = RegisterConsoleCommand("net-spawn", "X Z [player]", NetSpawnCommand);
const bool kCall = RegisterConsoleCommand("net-call", "VIEW others|all|master|ACTOR TEXT", NetCallCommand);
const bool kMove = RegisterConsoleCommand("net-move", "VIEW X Z", NetMoveCommand);
const bool kGive = RegisterConsoleCommand("net-give", "VIEW ACTOR", NetGiveCommand);
const bool kDestroy = RegisterConsoleCommand("net-destroy", "VIEW", NetDestroyCommand);

}  // namespace
}  // namespace app
