#include "save/settings_file.h"

#include <cmath>

#include "platform/core/log.h"
#include "save/read_if_present.h"
#include "save/tagged_file_writer.h"
#include "save/tagged_save_file.h"

namespace game {
namespace {

constexpr int kMaxLevel = 2;  // levels and steering methods run 0 to 2

bool ValidLevel(std::int32_t v) { return v >= 0 && v <= kMaxLevel; }

// Hands the tag's value to `set` when the file holds it and `valid` takes it; a value out of range
// is logged and not handed on. False when the file is damaged there.
template <class T, class Valid, class Set>
bool Apply(TaggedFileReader& r, std::string_view tag, Valid valid, Set set) {
  T value{};
  switch (ReadIfPresent(r, tag, value)) {
    case ReadResult::kFailed: return false;
    case ReadResult::kMissing: return true;
    case ReadResult::kRead: break;
  }
  if (valid(value)) {
    set(value);
  } else {
    engine::log::Error("settings.txt: {} {} is out of range; the setting is kept", tag, value);
  }
  return true;
}

}  // namespace

bool SaveSettings(SettingsHost& host) {
  const GameSettings s = host.CurrentSettings();
  TaggedFileWriter w;
  if (!w.Open(kSettingsFile)) return false;
  w.Write("timeSpeed", s.timeSpeed);
  w.Write("touchSensitivity", s.touchSensitivity);
  w.Write("steeringMethod", static_cast<std::int32_t>(s.steeringMethod));
  w.Write("EasyMud", s.EasyMud);
  w.Write("qualityLevel", static_cast<std::int32_t>(s.qualityLevel));
  w.Write("resolutionLevel", static_cast<std::int32_t>(s.resolutionLevel));
  return w.Commit();
}

bool LoadSettings(SettingsHost& host) {
  if (!TaggedSaveFile::FileExists(kSettingsFile)) {
    engine::log::Info("No Settings");
    const GameSettings s = host.CurrentSettings();
    host.SetupResolution(s.resolutionLevel);
    host.SetupGraphicsQuality(s.qualityLevel);
    return true;
  }
  TaggedFileReader r;
  if (!r.Open(kSettingsFile)) return false;
  const auto any = [](auto) { return true; };
  // The resolution level goes before the quality level, the reverse of the writing order.
  return Apply<float>(
          r, "timeSpeed", [](float v) { return std::isfinite(v) && v >= 0 && v <= kMaxDaySpeed; },
          [&](float v) { host.SetDaySpeed(v); }) &&
      Apply<float>(
          r, "touchSensitivity", [](float v) { return std::isfinite(v) && v >= 0; },
          [&](float v) { host.SetTouchSensitivity(v); }) &&
      Apply<std::int32_t>(r, "steeringMethod", ValidLevel, [&](std::int32_t v) { host.SetupSteeringToggles(v); }) &&
      Apply<bool>(r, "EasyMud", any, [&](bool v) { host.SetEasyMudToggle(v); }) &&
      Apply<std::int32_t>(r, "resolutionLevel", ValidLevel, [&](std::int32_t v) { host.SetupResolution(v); }) &&
      Apply<std::int32_t>(r, "qualityLevel", ValidLevel, [&](std::int32_t v) { host.SetupGraphicsQuality(v); });
}

}  // namespace game
