#include "fields/field_cell_ops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

using L = FieldLayer;

constexpr std::uint16_t kFieldGround = 2;
constexpr std::uint16_t kMarkerLine = 90;  // added to `fertilized` under a row marker
constexpr std::uint16_t kSwathStage = 2;   // a swath lies ready to ted, rake and bale
constexpr std::uint16_t kStrawStage = 1;   // of the straw a grain harvest leaves
constexpr float kMessageSeconds = 5;

bool Valid(CellCoord c) { return FieldCells::IsValid(c.x, c.z); }
bool Valid(const std::optional<CellCoord>& c) { return c && Valid(*c); }
// Where straw may be dropped: not on the tile's outermost cells.
bool InStrawRange(const std::optional<CellCoord>& c) { return c && c->x >= 1 && c->x <= 254 && c->z >= 1 && c->z <= 254; }

bool IsSwath(CropType c) { return c == CropType::hay_mound || c == CropType::hay_mound_dry; }

std::uint16_t SaturatingAdd(std::uint16_t a, std::uint16_t b) {
  const unsigned sum = static_cast<unsigned>(a) + b;
  return static_cast<std::uint16_t>(std::min<unsigned>(sum, std::numeric_limits<std::uint16_t>::max()));
}

// trunc(percentage / 1000 * 10): the hay a cut lays down, 0 to 10.
std::uint16_t HayOfCut(std::uint16_t percentage) { return static_cast<std::uint16_t>(percentage / 100); }

}  // namespace

void FieldCellOps::Message(std::string_view id, std::string_view text) const {
  if (context_.host) context_.host->AddMessage(id, text, kMessageSeconds);
}

bool FieldCellOps::PlantingOpen(CropType seed) const {
  switch (seed) {
    case CropType::corn: return context_.can_plant_corn;
    case CropType::soybeans: return context_.can_plant_soybeans;
    case CropType::wheat: return context_.can_plant_wheat;
    case CropType::barley: return context_.can_plant_barley;
    case CropType::hay: return context_.can_plant_hay;
    default: return true;  // grass and swaths have no window
  }
}

void FieldCellOps::Clear(CellCoord c, CropType crop, bool clear_fertilized) {
  SetCrop(c, crop);
  Set(c, L::growth_time, 0);
  Set(c, L::growth_stage, 0);
  Set(c, L::growth_percentage, 0);
  if (clear_fertilized) Set(c, L::fertilized, 0);
}

void FieldCellOps::RegrowHay(CellCoord c) {
  SetCrop(c, CropType::hay);
  Set(c, L::growth_time, 2410);
  Set(c, L::growth_stage, 1);
  Set(c, L::growth_percentage, 166);
  Set(c, L::fertilized, 0);
}

void FieldCellOps::Cultivate(CellCoord c) {
  if (!Valid(c) || Get(c, L::ground_type) != kFieldGround) return;
  if (CropAt(c) != CropType::none) Mark(c);
  Clear(c, CropType::none, false);
}

int FieldCellOps::Plant(CellCoord c, CropType seed) {
  if (!Valid(c) || CropAt(c) != CropType::none || Get(c, L::ground_type) != kFieldGround) return 0;
  // Only the kinds that can stand on a cell are sown; anything else (stubble, loads) is no seed.
  if (seed < CropType::corn || seed > CropType::hay_mound_dry) return 0;
  if (!PlantingOpen(seed)) {
    Message("Planting", "-Incorrect Planting Season");
    return 0;
  }
  SetCrop(c, seed);
  Set(c, L::yield, 100);
  Mark(c);
  const std::uint16_t fert = Get(c, L::fertilized);
  if (fert >= kMarkerLine) Set(c, L::fertilized, static_cast<std::uint16_t>(fert - kMarkerLine));
  return 1;
}

CropTaken FieldCellOps::Harvest(CellCoord c, CropType filter, const std::optional<CellCoord>& out) {
  if (!Valid(c)) return {};
  const CropType crop = CropAt(c);
  if (filter != CropType::none && filter != crop) return {};
  const int m = std::min<int>(Get(c, L::fertilized), 10);
  const int stage = Get(c, L::growth_stage);
  const float yield = Get(c, L::yield);
  CropTaken taken;
  switch (crop) {
    case CropType::corn:
      if (!((stage == 4 && context_.month >= 7) || (stage == 3 && context_.month >= 9))) return {};
      Clear(c, CropType::harvested_corn, true);
      taken = {(m + 10) * yield / 100, 0};
      break;
    case CropType::soybeans:
    case CropType::wheat:
    case CropType::barley: {
      if (stage != 3) return {};
      Clear(c, CropType::harvested, true);
      const int code = crop == CropType::soybeans ? 200 : crop == CropType::wheat ? 100 : 300;
      taken = {((m + 1) / 2 + 5) * yield / 100, code};  // (m + 1) / 2 is ceil(m / 2)
      if (crop != CropType::soybeans && InStrawRange(out) && CropAt(*out) == CropType::harvested) {
        SetCrop(*out, CropType::straw_mound);
        Set(*out, L::growth_stage, kStrawStage);
      }
      break;
    }
    default: return {};
  }
  Mark(c);
  if (InStrawRange(out)) Mark(*out);
  return taken;
}

bool FieldCellOps::MayCut(CellCoord c) const {
  const CropType crop = CropAt(c);
  if (crop != CropType::hay && crop != CropType::grass) return false;
  if (IsWinter()) {
    Message("Mowing", "-Cannot Mow During Winter");
    return false;
  }
  return Get(c, L::growth_stage) != 0;
}

bool FieldCellOps::Mow(CellCoord c) {
  if (!Valid(c) || !MayCut(c)) return false;
  const CropType crop = CropAt(c);
  if (crop == CropType::grass) {
    Set(c, L::growth_time, 2400);
    Set(c, L::growth_stage, 1);
    Set(c, L::fertilized, 0);
  } else {
    const std::uint16_t pct = Get(c, L::growth_percentage);
    if (pct <= 400) return false;
    // The swath keeps the stand's stage: hay mown at up to 500 percent lies at stage 1, not ready
    // to ted.
    SetCrop(c, CropType::hay_mound);
    Set(c, L::fertilized, HayOfCut(pct));
  }
  Mark(c);
  return true;
}

bool FieldCellOps::Swather(CellCoord c, const std::optional<CellCoord>& out) {
  if (!Valid(c) || !Valid(out) || !MayCut(c)) return false;
  const CropType crop = CropAt(c);
  if (crop == CropType::grass) {
    Set(c, L::growth_time, 2000);
    Set(c, L::growth_stage, 0);
    Set(c, L::growth_percentage, 0);
    Set(c, L::fertilized, 0);
    Mark(c);
    return true;
  }
  const std::uint16_t pct = Get(c, L::growth_percentage);
  if (pct <= 400) return false;
  // The cut stand stays hay and regrows; what it held gathers in the swath at the output. Its
  // stage goes back to 0 with its growth time: left at ripe, the next growth pass would make the
  // short stand ripe again and it could be swathed over and over.
  Set(c, L::growth_time, 2000);
  Set(c, L::growth_stage, 0);
  Set(c, L::growth_percentage, 0);
  Set(c, L::fertilized, 0);
  SetCrop(*out, CropType::hay_mound);
  Set(*out, L::fertilized, SaturatingAdd(Get(*out, L::fertilized), HayOfCut(pct)));
  Set(*out, L::growth_stage, kSwathStage);
  Mark(c);
  Mark(*out);
  return true;
}

void FieldCellOps::Ted(CellCoord c) {
  if (!Valid(c) || CropAt(c) != CropType::hay_mound) return;
  if (IsWinter()) {
    Message("Tedding", "-Cannot Ted During Winter");
    return;
  }
  if (Get(c, L::growth_stage) != kSwathStage) return;
  SetCrop(c, CropType::hay_mound_dry);
  Mark(c);
}

void FieldCellOps::Rake(CellCoord c, const std::optional<CellCoord>& out) {
  if (!Valid(c) || !Valid(out)) return;
  const CropType crop = CropAt(c);
  if (!IsSwath(crop)) return;
  if (IsWinter()) {
    Message("Raking", "-Cannot Rake During Winter");
    return;
  }
  if (Get(c, L::growth_stage) != kSwathStage) return;
  const CropType target = CropAt(*out);
  if (target != CropType::none && target != CropType::hay && target != crop) return;
  if (*out == c) {
    if (Get(c, L::fertilized) != 0) return;
    RegrowHay(c);
    Mark(c);
    return;
  }
  SetCrop(*out, crop);
  Set(*out, L::growth_time, Get(c, L::growth_time));
  Set(*out, L::growth_stage, Get(c, L::growth_stage));
  Set(*out, L::growth_percentage, Get(c, L::growth_percentage));
  Set(*out, L::fertilized, SaturatingAdd(Get(*out, L::fertilized), Get(c, L::fertilized)));
  RegrowHay(c);
  Mark(c);
  Mark(*out);
}

CropTaken FieldCellOps::Bale(CellCoord c) {
  if (!Valid(c)) return {};
  const CropType crop = CropAt(c);
  if (crop != CropType::hay_mound_dry && crop != CropType::straw_mound) return {};
  if (IsWinter()) {
    Message("Baling", "-Cannot Bale During Winter");
    return {};
  }
  CropTaken taken;
  if (crop == CropType::hay_mound_dry) {
    if (Get(c, L::growth_stage) != kSwathStage) return {};
    taken = {static_cast<float>(Get(c, L::fertilized)), 1};
    RegrowHay(c);
  } else {
    taken = {30, -1};  // a straw bale, whatever the swath held
    Clear(c, CropType::harvested, true);
  }
  Mark(c);
  return taken;
}

int FieldCellOps::Spray(CellCoord c) {
  if (!Valid(c) || Get(c, L::ground_type) != kFieldGround) return 0;
  if (context_.multiplayer) Mark(c);
  const std::uint16_t fert = Get(c, L::fertilized);
  const std::uint16_t pct = Get(c, L::growth_percentage);
  const CropType crop = CropAt(c);
  if ((fert >= 1 && fert <= 10) || pct > 999) return 0;
  if (crop >= CropType::hay && crop != CropType::harvested_corn) return 0;
  // (1000 - percentage) / 1000 * 10 to the nearest integer, halves to even, in exact integers.
  const int rest = 1000 - pct;
  int level = rest / 100;
  const int frac = rest % 100;
  if (frac > 50 || (frac == 50 && level % 2 == 1)) ++level;
  // A cell counts only when it takes fertiliser; one that rounds to its own value is left alone.
  if (level == fert) return 0;
  Set(c, L::fertilized, static_cast<std::uint16_t>(level));
  return 1;
}

int FieldCellOps::Forage(CellCoord c, CropType kind) {
  if (!Valid(c)) return 0;
  const CropType crop = CropAt(c);
  int amount = 0;
  if (kind == CropType::corn) {
    if (crop != CropType::corn) return 0;
    const int stage = Get(c, L::growth_stage);
    const int b = stage == 4 ? 5 : stage == 3 ? 10 : 0;
    if (b == 0) return 0;
    amount = Get(c, L::fertilized) + b;
    SetCrop(c, CropType::harvested_corn);
  } else if (kind == CropType::hay) {
    if (!IsSwath(crop)) return 0;
    amount = Get(c, L::fertilized);
    SetCrop(c, CropType::hay);
  } else {
    return 0;
  }
  Set(c, L::growth_time, 0);
  Set(c, L::growth_stage, 0);
  Set(c, L::growth_percentage, 0);
  Set(c, L::fertilized, 0);
  Mark(c);
  return amount;
}

}  // namespace game
