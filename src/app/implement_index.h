#pragma once
// An implement's number as `--state`'s `implements` lists it, for the console and the state: null
// for none (or one no longer in the scene).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "vehicles/implement_controller.h"

namespace app {

inline nlohmann::json ImplementIndex(const std::vector<game::ImplementController*>& list,
                                     const game::ImplementController* ic) {
  const auto it = std::find(list.begin(), list.end(), ic);
  return ic && it != list.end() ? nlohmann::json(it - list.begin()) : nlohmann::json();
}

}  // namespace app
