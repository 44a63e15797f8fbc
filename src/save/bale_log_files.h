#pragma once
// The bales and logs lying in the world, one file per kind ("RoundBalesHay.txt" ...
// "LargeLogs.txt": a count and one transform per entry of the level's list), and the standing
// trees of the two woods ("WoodsOneLogTrees.txt", "WoodsTwoLogTrees.txt": one flag per child of
// the woods' root). Each file is guarded by itself: a failing file logs its "Error Saving ..." or
// "Error Loading ..." line and the next file follows. None of them lets a failure out.
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "save/save_world.h"

namespace game {

class LevelController;

// Told the name of each file that failed, after its line is logged.
using FileFailed = std::function<void(std::string_view file)>;

// One file of bales or logs.
struct PileFile {
  std::string_view name;   // "RoundBalesHay.txt"
  std::string_view label;  // "RoundBalesHay", for the log lines
  std::vector<engine::Ref<engine::Transform>> LevelController::*list;
  std::string_view count_tag;    // "bale_count"
  std::string_view item_prefix;  // "bale_" + i
  std::string_view template_name;
  bool keeps_scale;  // logs come back at their saved scale, bales at 1
};

std::span<const PileFile> BaleFiles();
std::span<const PileFile> LogFiles();

// Saving skips list entries whose object no longer exists (logged): the bales that are there are
// saved. Loading spawns each stored entry through `world` and enters it in the level's list; an
// entry stored at the origin (or at a place that is not a number) goes 1 m above the first free
// home lot space.
void SaveBales(const LevelController& level, const FileFailed& failed = {});
void LoadBales(LevelController& level, SaveWorld& world, const FileFailed& failed = {});
void SaveLogs(const LevelController& level, const FileFailed& failed = {});
void LoadLogs(LevelController& level, SaveWorld& world, const FileFailed& failed = {});

// Trees: true while the child object is switched on. Loading switches each child that has a
// record; children without one, and records beyond the children, are left alone.
void SaveWoods(const LevelController& level, const FileFailed& failed = {});
void LoadWoods(LevelController& level, const FileFailed& failed = {});

}  // namespace game
