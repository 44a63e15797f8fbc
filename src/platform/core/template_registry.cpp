#include "platform/core/template_registry.h"

#include "platform/core/log.h"

namespace engine {

bool TemplateRegistry::Register(std::string name, TemplateFactory factory) {
  if (name.empty() || !factory) {
    log::Error("Template \"{}\" refused: it needs a name and a factory", name);
    return false;
  }
  auto [it, added] = factories_.try_emplace(std::move(name), std::move(factory));
  if (!added) log::Error("Template \"{}\" is already registered; the first one stays", it->first);
  return added;
}

const TemplateFactory* TemplateRegistry::Find(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(factories_.size());
  for (const auto& [name, factory] : factories_) names.push_back(name);
  return names;
}

}  // namespace engine
