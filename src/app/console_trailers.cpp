// Console command on the trailers and what hangs behind an implement: trailer-action INDEX VERB
// presses one of the implement's buttons, refused while the implement does not offer it.
// Implements are numbered as `--state` lists them in `implements`.
//
// Each verb is one row of kTrailerVerbs: its name, whether it is offered now, and what it does.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/implement_index.h"
#include "fields/field_types.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

using game::ImplementController;
using game::TrailerController;

struct TrailerVerb {
  std::string name;
  bool trailer_only;  // a trailer's own button (else any implement with a rear hitch)
  bool (*offered)(const ImplementController&);
  void (*press)(ImplementController&);
};

const TrailerController& AsTrailer(const ImplementController& ic) { return static_cast<const TrailerController&>(ic); }

const std::vector<TrailerVerb>& TrailerVerbs() {
  static const std::vector<TrailerVerb> verbs{
      {"fold", true, [](const ImplementController& ic) { return ic.show_fold; },
       [](ImplementController& ic) { ic.Action1(); }},
      // The seed tender's two buttons: the next seed, and the fill of the planter beside it.
      {"seed", true, [](const ImplementController& ic) { return ic.show_planter_fill; },
       [](ImplementController& ic) { ic.Action2(); }},
      {"fill", true,
       [](const ImplementController& ic) { return ic.show_planter_fill && AsTrailer(ic).nearby_planter; },
       [](ImplementController& ic) { ic.Action3(); }},
      // Start or stop a mixer.
      {"activate", true, [](const ImplementController& ic) { return ic.show_activate; },
       [](ImplementController& ic) { ic.Action3(); }},
      // A hauling trailer's button: tie down what is on the deck, or let the load go.
      {"tie", true,
       [](const ImplementController& ic) {
         return ic.show_attach_object && AsTrailer(ic).can_haul_bales && AsTrailer(ic).attached_objects.empty();
       },
       [](ImplementController& ic) { static_cast<TrailerController&>(ic).AttachDetachObjectsToTrailer(0, false); }},
      {"release", true,
       [](const ImplementController& ic) { return AsTrailer(ic).can_haul_bales && !AsTrailer(ic).attached_objects.empty(); },
       [](ImplementController& ic) { static_cast<TrailerController&>(ic).AttachDetachObjectsToTrailer(1, false); }},
      // The second-implement buttons.
      {"second-hitch", false, [](const ImplementController& ic) { return static_cast<bool>(ic.nearby_trailer); },
       [](ImplementController& ic) { ic.ConnectTrailer(false); }},
      {"second-unhitch", false,
       [](const ImplementController& ic) { return static_cast<bool>(ic.connected_trailer); },
       [](ImplementController& ic) { ic.DisconnectTrailer(false); }},
  };
  return verbs;
}

std::vector<std::string> VerbNames() {
  std::vector<std::string> names;
  for (const TrailerVerb& v : TrailerVerbs()) names.push_back(v.name);
  return names;
}

// trailer-action INDEX VERB
bool TrailerActionCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("INDEX");
  const auto implements = game::SceneImplements(context.engine.scene());
  if (index < 0 || index >= static_cast<int>(implements.size())) {
    engine::log::Error("trailer-action: no implement {} ({} in the scene)", index, implements.size());
    return false;
  }
  ImplementController& ic = *implements[static_cast<std::size_t>(index)];
  const std::string& name = args.Text("ACTION");
  const auto verb = std::find_if(TrailerVerbs().begin(), TrailerVerbs().end(),
                                 [&](const TrailerVerb& v) { return v.name == name; });
  if (verb == TrailerVerbs().end()) return false;  // the argument's choices are the verbs
  if (verb->trailer_only && !dynamic_cast<TrailerController*>(&ic)) {
    engine::log::Error("trailer-action: implement {} ({}) is no trailer", index, ic.object().name());
    return false;
  }
  if (!verb->offered(ic)) {
    engine::log::Error("trailer-action: {} offers no {} button now", ic.object().name(), name);
    return false;
  }
  verb->press(ic);
  nlohmann::json out{{"command", "trailer-action"},
                     {"implement", index},
                     {"action", name},
                     {"storage", ic.storage},
                     {"crop", game::CropTypeName(static_cast<game::CropType>(ic.crop_type))},
                     {"active", ic.is_active},
                     {"second_implement", ImplementIndex(implements, ic.connected_trailer.get())}};
  if (const auto* tc = dynamic_cast<const TrailerController*>(&ic)) {
    out["extension_status"] = tc->Folded();
    out["nearby_planter"] = ImplementIndex(implements, tc->nearby_planter.get());
    if (tc->can_haul_bales) out["tied"] = tc->attached_objects.size();
    if (const ImplementController* planter = tc->nearby_planter.get()) out["planter_storage"] = planter->storage;
  }
  context.out << out.dump() << '\n';
  return true;
}

const bool kRegistered = RegisterConsoleCommand(
    {"trailer-action", {IntArg("INDEX"), ChoiceArg("ACTION", VerbNames())}, TrailerActionCommand});

}  // namespace
}  // namespace app
