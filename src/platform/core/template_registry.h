#pragma once
// Object templates by name: the resource path of vehicles and implements ("Vehicles/HVXA_ATV")
// or a bare name ("HVXA_Round_Bale_Hay"). A factory builds the object tree with its components and
// tuning values and returns its root; Scene::Instantiate places it and runs its Awake hooks.
// Each template also carries facts that callers read without building it (the dealership's
// catalogue, the equipment files, network spawning).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core_types.h"

namespace engine {

using TemplateFactory = std::function<SceneObject*(Scene& scene)>;

struct TemplateInfo {
  std::string path;          // the name it is registered and spawned under
  std::string kind;          // the game's sort of template ("vehicle", ...); empty for a bare factory
  std::string display_name;  // as the player sees it; empty for a bare factory
  int price = 0;             // whole money units; 0: not for sale
  int capacity = 0;          // units of load it carries; 0: none
  float mass = 0;            // kilograms; 0: not stated
  TemplateFactory factory;
};

class TemplateRegistry {
 public:
  // Refused (logged, false) without a path or a factory, with a negative price or capacity, or a
  // mass that is negative or not finite. A second template under the same path is refused too;
  // the first stays.
  bool Register(TemplateInfo info);
  // A template with no facts beyond its name.
  bool Register(std::string name, TemplateFactory factory);

  // nullptr when nothing is registered under `name`.
  const TemplateInfo* Info(std::string_view name) const;
  const TemplateFactory* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Info(name) != nullptr; }
  // Every registered name, sorted.
  std::vector<std::string> Names() const;
  // The templates of `kind` (every template when `kind` is empty), sorted by path.
  std::vector<const TemplateInfo*> OfKind(std::string_view kind) const;

 private:
  std::map<std::string, TemplateInfo, std::less<>> templates_;
};

}  // namespace engine
