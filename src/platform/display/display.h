#pragma once
// The screen of one engine: the panel's physical size as the platform reports it, the resolution
// the game renders at, the graphics quality level and the screen's sleep timeout. Headless there
// is no window: the front end (the runner's --display) says what panel it stands for, and the
// resolution and quality are kept as settings for the parts of the game that read them back.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_subsystem.h"

namespace engine {

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

class Display final : public EngineSubsystem {
 public:
  // Screen sleep timeouts: never dim, or the system's own setting.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  // A panel of `hardware` pixels, rendered at that size until SetResolution says otherwise.
  explicit Display(ScreenSize hardware);

  // The panel's full size, system bars included. False, with `error` saying why, when the
  // platform cannot tell (a size that is not positive counts as unknown).
  bool QueryHardwareSize(ScreenSize& size, std::string& error) const;
  // What the front end reports from now on.
  void SetHardwareSize(ScreenSize hardware) { hardware_ = hardware; }

  ScreenSize current_resolution() const { return current_; }
  bool full_screen() const { return full_screen_; }
  // Refused (logged, unchanged) for a size that is not positive.
  bool SetResolution(int width, int height, bool full_screen);

  // Quality levels by index, lowest first.
  const std::vector<std::string>& quality_names() const { return quality_names_; }
  int quality_level() const { return quality_level_; }
  const std::string& quality_name() const { return quality_names_[static_cast<size_t>(quality_level_)]; }
  // Refused (logged, unchanged) outside the table. `apply_expensive_changes` is whether changes
  // that cost a hitch (anti-aliasing, say) are applied at once; headless there is no difference.
  bool SetQualityLevel(int level, bool apply_expensive_changes);
  // The level-of-detail bias of the current quality level: level-of-detail distances reach this
  // many times as far (1 at the middle level, which the default panel gets).
  float lod_bias() const { return lod_biases_[static_cast<size_t>(quality_level_)]; }

  int sleep_timeout() const { return sleep_timeout_; }
  void SetSleepTimeout(int timeout) { sleep_timeout_ = timeout; }

  // For the diagnostic lines: the graphics device's version text and the memory sizes in MB.
  std::string_view graphics_device_version() const { return "headless (no graphics device)"; }
  int system_memory_mb() const;
  int graphics_memory_mb() const { return 0; }

 private:
  ScreenSize hardware_;
  ScreenSize current_;
  bool full_screen_ = true;
  std::vector<std::string> quality_names_{"Low", "Medium", "High"};
  std::vector<float> lod_biases_{0.7f, 1.0f, 1.5f};  // parallel to quality_names_
  int quality_level_ = 0;
  int sleep_timeout_ = kSystemSetting;
};

}  // namespace engine
