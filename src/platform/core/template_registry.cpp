/*
 * Keeps object templates in a map ordered by path and answers lookups from it. Both Register forms
 * end in the same checked insertion, so a bare name with a factory meets the same rules as a full
 * TemplateInfo. Info, Find and OfKind hand out pointers into the map's own entries, which std::map
 * leaves in place as more templates are added.
 */
#include "platform/core/template_registry.h"

#include <cmath>

#include "platform/core/log.h"

namespace engine {

bool TemplateRegistry::Register(TemplateInfo info) {
  const char* fault = nullptr;
  // Only the first fault found is reported. The finite test on the mass is needed beside the sign
  // test, because NaN is not below 0.
  if (info.path.empty() || !info.factory) fault = "it needs a name and a factory";
  else if (info.price < 0) fault = "its price is below 0";
  else if (info.capacity < 0) fault = "its capacity is below 0";
  else if (!std::isfinite(info.mass) || info.mass < 0) fault = "its mass must be 0 or above";
  if (fault) {
    log::Error("Template \"{}\" refused: {}", info.path, fault);
    return false;
  }
  // A copy, because the stored TemplateInfo keeps its own path while the key is moved in
  // separately.
  std::string path = info.path;
  auto [it, added] = templates_.try_emplace(std::move(path), std::move(info));
  if (!added) log::Error("Template \"{}\" is already registered; the first one stays", it->first);
  return added;
}

bool TemplateRegistry::Register(std::string name, TemplateFactory factory) {
  TemplateInfo info;
  info.path = std::move(name);
  info.factory = std::move(factory);
  return Register(std::move(info));
}

const TemplateInfo* TemplateRegistry::Info(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

const TemplateFactory* TemplateRegistry::Find(std::string_view name) const {
  const TemplateInfo* info = Info(name);
  return info ? &info->factory : nullptr;
}

std::vector<std::string> TemplateRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(templates_.size());
  for (const auto& [name, info] : templates_) names.push_back(name);
  return names;
}

std::vector<const TemplateInfo*> TemplateRegistry::OfKind(std::string_view kind) const {
  std::vector<const TemplateInfo*> out;
  for (const auto& [name, info] : templates_)
    if (kind.empty() || info.kind == kind) out.push_back(&info);
  return out;
}

}  // namespace engine
