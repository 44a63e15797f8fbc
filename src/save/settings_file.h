#pragma once
// "settings.txt": the player's interface settings from one run of the game to the next. Loading
// hands each stored value to the interface's setter through SettingsHost; a value out of its
// range is logged and not handed on.
#include "save/save_routines.h"

namespace game {

inline constexpr char kSettingsFile[] = "settings.txt";

struct GameSettings {
  float timeSpeed = 1;  // the day speed the player chose (not the raised one of sleeping)
  float touchSensitivity = 1;
  int steeringMethod = 2;  // 0 none, 1 tilt, 2 slider
  bool EasyMud = false;
  int qualityLevel = 0;     // 0 low, 1 medium, 2 high
  int resolutionLevel = 0;  // 0 low, 1 medium, 2 high
};

// What the settings file needs of the interface; src/world/ wires the interface controller in.
class SettingsHost {
 public:
  virtual GameSettings CurrentSettings() const = 0;
  virtual void SetDaySpeed(float speed) = 0;  // ignored on a multiplayer player who is not the master
  virtual void SetTouchSensitivity(float value) = 0;
  virtual void SetupSteeringToggles(int method) = 0;
  virtual void SetEasyMudToggle(bool on) = 0;
  virtual void SetupGraphicsQuality(int level) = 0;
  virtual void SetupResolution(int level) = 0;

 protected:
  ~SettingsHost() = default;
};

inline constexpr float kMaxDaySpeed = 10000;

bool SaveSettings(SettingsHost& host);
// Without a file: "No Settings", and only the two level setters run with the current levels.
bool LoadSettings(SettingsHost& host);

}  // namespace game
