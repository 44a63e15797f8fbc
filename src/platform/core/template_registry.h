#pragma once
// Object templates by name: the resource path of vehicles and implements ("Vehicles/HVXA_ATV")
// or a bare name ("HVXA_Round_Bale_Hay"). A factory builds the object tree with its components and
// tuning values and returns its root; Scene::Instantiate places it and runs its Awake hooks.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core_types.h"

namespace engine {

using TemplateFactory = std::function<SceneObject*(Scene& scene)>;

class TemplateRegistry {
 public:
  // A second factory under the same name is refused (logged, false); the first stays.
  bool Register(std::string name, TemplateFactory factory);
  // nullptr when nothing is registered under `name`.
  const TemplateFactory* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // Every registered name, sorted.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, TemplateFactory, std::less<>> factories_;
};

}  // namespace engine
