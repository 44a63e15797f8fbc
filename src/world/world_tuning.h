#pragma once
// Tuning values and scene data of the authored game that the game's rules leave to us: the
// clock's day, the home lot, the hydrants, the start-up settings and the new game's money.
#include <array>

#include "platform/math/vector3.h"

namespace game::tuning {

// Reported to the preference "Version" at every start-up: the project's version (CMakeLists.txt).
inline constexpr char kApplicationVersion[] = FARM_APPLICATION_VERSION;

// Start-up: the main data file of the game's data folder, and whom to write to when it is missing.
inline constexpr char kMainDataFile[] = "main.assets";
inline constexpr char kSupportAddress[] = "support@farm-game.example";

// The clock: real minutes a whole day would take at the day rate and at the night rate (one
// game hour of daytime is three real minutes, one of night a minute and a half), daytime from 6
// to 20, and a new game's clock at 8:00. A game day is then 57 real minutes at day speed 1, and
// gives the crops 3,420 growth seconds (35 × kDayLength + 25 × kNightLength, in minutes): sown
// as its planting window opens, corn (36,000) ripens by growth in month 7 and soybeans and
// barley before it, while winter wheat sown in month 7 or 8 stays below stage 2 (23,977) through
// the new year's die-off and ripens the next June or July.
inline constexpr float kDayLength = 72;
inline constexpr float kNightLength = 36;
inline constexpr int kDayLengthHour = 6;
inline constexpr int kNightLengthHour = 20;
inline constexpr float kStartTimeHour = 8;
inline constexpr int kStartTimeMinute = 0;
inline constexpr int kDaysInMonth = 2;
inline constexpr int kMonthsInYear = 12;
// A new game plays its first year on the default weather table; the forecast rolls each new year.
inline constexpr bool kGenerateForecastOnStart = false;

// Where the player starts without a stored position.
inline constexpr engine::Vector3 kHomeSpot{296.98f, 25.981f, 331.27f};

// Home lot parking spaces, in search order: two rows of six beside the farmyard, 12 m apart so
// that a 10 m by 10 m space test never reaches into the next one.
inline constexpr int kHomeLotColumns = 6;
inline constexpr int kHomeLotRows = 2;
inline constexpr engine::Vector3 kHomeLotFirstSpace{270.0f, 25.981f, 345.0f};
inline constexpr float kHomeLotSpacing = 12;
inline constexpr float kHomeLotRowSpacing = -28;  // the second row lies south of the home spot

// The fuel hydrants (also the washing hose's taps).
inline constexpr std::array<engine::Vector3, 2> kFuelHydrants{engine::Vector3{305.0f, 25.981f, 326.0f},
                                                              engine::Vector3{288.0f, 25.981f, 338.0f}};

// Field tiles: scaled seconds between growth passes (tile n waits n more, so that the tiles'
// passes fall on different frames), seconds between texture passes of the tile under the camera,
// and the ground material's property that samples the field data texture.
inline constexpr int kFieldGrowthPeriod = 120;
inline constexpr float kFieldTexturePeriod = 1.0f;
inline constexpr char kFieldDataProperty[] = "_FieldData";
// The folder of the game's data folder holding the field tile assets (written there by the build's
// map generator).
inline constexpr char kFieldAssetsFolder[] = "fields";

// The player's view: the main camera stands at eye height over the home spot.
inline constexpr float kEyeHeight = 1.7f;

// The money of a new game.
inline constexpr float kNewGameMoney = 25000;

// How long (s) a multiplayer game's load waits for its room before it goes on offline.
inline constexpr float kRoomWaitLimit = 20;

// The settings page's sliders: the day speed from 0 (the clock stands) to the most the settings
// file keeps, and the touch-look sensitivity multiplier.
inline constexpr float kDaySpeedSliderMin = 0;
inline constexpr float kTouchSensitivityMin = 0.1f;
inline constexpr float kTouchSensitivityMax = 5;

}  // namespace game::tuning
