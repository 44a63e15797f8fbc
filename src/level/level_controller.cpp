/*
 * Runs the level's own rules and holds the state they share: money, day speed, season flags,
 * moisture and timers. Start registers the tagged machines, checks the stored version, sets up the
 * display and sets the clock's month. Update then works in a fixed order: it hands daySpeed to the
 * clock, tries an autosave, moves season and moisture on, counts down to the next flyover and
 * handles sleep last. Saving and sleeping are refused to a multiplayer client, and game_loaded and
 * loading_game hold back steps that need a complete game. References such as weather, IC and
 * Player may be null and are tested before use.
 */
#include "level/level_controller.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "fields/crop_duster.h"
#include "fields/field_controller.h"
#include "level/device_display.h"
#include "level/display_quality.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "level/weather_type.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/net/network_scene.h"
#include "platform/render/camera.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preferences.h"
#include "platform/random/guid.h"
#include "platform/random/random.h"
#include "platform/render/shader_globals.h"

namespace game {
namespace {

constexpr std::string_view kVersionKey = "Version";
constexpr std::string_view kDeviceIdKey = "device_id";
// Stored versions strictly between these came from the early builds whose field and weather
// files the load skips.
constexpr float kBetaVersionLow = 0.1f;
// Both limits are exclusive, so a stored 1.38 does not count as an early build while 1.37 does.
constexpr float kBetaVersionHigh = 1.38f;
// A new game begins in April.
constexpr int kNewGameMonth = 2;
constexpr float kSpringMoisture = 50;
// The weather's camera effects (rain, snow) hang this far above the main camera.
constexpr float kWeatherEffectsLift = 10;
// The player's light is off from the first of these hours (the clock's hourCounter) to the second.
constexpr int kPlayerLightOffFrom = 6, kPlayerLightOffTo = 19;
// The save refuses to run from the start menu's scene: the player far off the map's low corner
// with next to no money.
constexpr float kMenuSceneCorner = -20;
constexpr double kMenuSceneMoney = 10;

// A version text as a float, in the C locale whatever the process locale is; 0 when the whole
// text (around spaces) is not a number.
float ParseVersion(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what rejects a
  // partly numeric text: "1.2.3" stops after "1.2" and gives 0, not 1.2.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

// The stored "Version", whichever kind an older build stored it as.
std::optional<float> StoredVersion(engine::Preferences& prefs) {
  // The stored kind is looked up first so that the matching getter is used. Text that does not
  // parse becomes 0, which lies below the early-build range, and a missing key gives no value at
  // all.
  switch (prefs.KindOf(kVersionKey)) {
    case engine::PrefKind::Float: return prefs.GetFloat(kVersionKey);
    case engine::PrefKind::Int: return static_cast<float>(prefs.GetInt(kVersionKey));
    case engine::PrefKind::String: return ParseVersion(prefs.GetString(kVersionKey));
    case engine::PrefKind::None: break;
  }
  return std::nullopt;
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Sizes the per-cell buffers once. The last four have two elements for each cell, so an index into
// them must be scaled differently from one into the others.
LevelController::LevelController()
    : distance_values(kCellCount),
      ngd(kCellCount),
      nfd(kCellCount),
      nyd(kCellCount),
      nmd(kCellCount),
      nft(kCellCount),
      b_arr_foliage(kCellCount),
      b_arr_growth(2 * kCellCount),
      b_arr_fert(2 * kCellCount),
      b_arr_yield(2 * kCellCount),
      b_arr_moisture(2 * kCellCount) {}

namespace {

// Compares by object identity, not by name. An object that was added by hand and is then found by
// its tag in Start therefore keeps a single entry.
void AddOnce(std::vector<engine::Ref<engine::SceneObject>>& list, engine::SceneObject& object) {
  for (const auto& ref : list)
    if (ref.get() == &object) return;
  list.emplace_back(&object);
}

}  // namespace

void LevelController::AddVehicle(engine::SceneObject& vehicle) { AddOnce(Vehicles, vehicle); }
void LevelController::AddImplement(engine::SceneObject& implement) { AddOnce(Implements, implement); }

void LevelController::AddMoney(double amount) { PlayerMoney += amount; }

bool LevelController::SubtractMoney(double amount) {
  // The amount must be strictly less than the balance: with 100 in hand, 99 is taken and 100 is
  // refused. Written as a negation, the test also refuses a NaN. On refusal the balance is
  // unchanged.
  if (!(amount < PlayerMoney)) return false;
  PlayerMoney -= amount;
  return true;
}

// Clamping first matters because converting a double beyond float's range is undefined. Large sums
// still lose precision: 123456789 is saved as 123456792.
float LevelController::PlayerMoneyAsSaved() const {
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(PlayerMoney, -kMax, kMax));
}

// True only for a guest in an online room. The master, offline mode and a level without a network
// scene all give false, so those may save and sleep.
bool LevelController::IsMultiplayerClient() const {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (!net) return false;
  const engine::NetworkClient& client = net->client();
  return client.InRoom() && !client.OfflineMode() && !client.IsMasterClient();
}

// Only woods 1 and 2 have a root; another number, an unset root or an index outside the root's
// children gives null, so callers must test the result.
engine::Transform* LevelController::WoodsTree(int woods, int index) const {
  const engine::Transform* root = woods == 1 ? WoodsOneLogTreesRoot.get() : woods == 2 ? WoodsTwoLogTreesRoot.get() : nullptr;
  if (!root || index < 0 || index >= static_cast<int>(root->children().size())) return nullptr;
  return root->children()[static_cast<std::size_t>(index)];
}

// The player object comes first and the camera stands in only when there is none; null when both
// are unset.
const engine::Transform* LevelController::PlayerTransform() const {
  if (Player) return &Player->transform();
  if (PlayerCamera) return &PlayerCamera->transform();
  return nullptr;
}

// Refuses in turn a client, a game not loaded, a load under way, the menu scene and missing save
// support, logging the reason each time. True means that the save routine was started, not that it
// has finished.
bool LevelController::SaveGame() {
  if (IsMultiplayerClient()) {
    engine::log::Info("Game not saved, is mp client.");
    return false;
  }
  if (!game_loaded) {
    engine::log::Info("Game not saved, not loaded.");
    return false;
  }
  // A second load into a loaded game: its files are being read, the game is half filled.
  if (loading_game) {
    engine::log::Info("Game not saved, a load is under way.");
    return false;
  }
  const engine::Transform* player = PlayerTransform();
  // All three conditions must hold: at x -25, z -25 with 5 in hand the save is refused, but with
  // 50 in hand it goes ahead. Without a player transform the check is skipped.
  if (player && player->position().x < kMenuSceneCorner && player->position().z < kMenuSceneCorner &&
      PlayerMoney < kMenuSceneMoney) {
    engine::log::Info("Game not saved, possible issue (main menu?)");
    return false;
  }
  if (!saves) {
    engine::log::Error("Game not saved: saving is not available");
    return false;
  }
  engine::Preferences& prefs = Prefs();
  // The backup of the money is written and flushed before the save routine starts, so it does not
  // depend on how that routine ends.
  prefs.SetFloat("PlayerMoneyBackup", PlayerMoneyAsSaved());
  prefs.Save();
  saves->StartSaveRoutine();
  return true;
}

void LevelController::Autosave(float frame_time) {
  // The timer stands still for a client and during a load; it does not start over.
  if (IsMultiplayerClient() || loading_game) return;
  autosave_timer += frame_time;
  if (!(autosave_timer > kAutosaveInterval)) return;
  // Cleared before the attempt, so a refused save is tried again after a full interval and not on
  // every frame.
  autosave_timer = 0;
  SaveGame();
}

bool LevelController::SleepOffered() const {
  if (is_driving || IsMultiplayerClient() || !weather) return false;
  const int hour = weather->hourCounter;
  // The night runs across midnight, so an hour is refused only when it fails both limits. If the
  // limits were 20 and 6, hours 22 and 3 would pass and 12 would not.
  if (hour < kSleepFromHour && hour >= kSleepUntilHour) return false;
  const engine::Transform* player = PlayerTransform();
  if (!player) return false;
  const engine::Vector3 p = player->position();
  return p.x >= kBedMinX && p.x <= kBedMaxX && p.z >= kBedMinZ && p.z <= kBedMaxZ;
}

bool LevelController::ButtonSleepNight() {
  if (!SleepOffered()) {
    engine::log::Info("Not sleeping: the bed is offered on foot at the home spot from hour {} to hour {}, in single "
                      "player or to the master",
                      kSleepFromHour, kSleepUntilHour);
    return false;
  }
  // Only raises the flag; UpdateSleeping speeds up the clock and ends the sleep in later calls.
  isSleeping = true;
  return true;
}

void LevelController::UpdateSleeping() {
  if (!isSleeping) return;
  // Keeps the player's own speed for waking. Once daySpeed has been raised to kSleepDaySpeed this
  // test fails, so later frames do not overwrite the kept value with the sleeping speed.
  if (daySpeed < kSleepDaySpeed - 1) daySpeed_temp = daySpeed;
  daySpeed = kSleepDaySpeed;
  // Both limits are strict, so sleep goes on through the hour kSleepUntilHour itself and ends when
  // Hour has passed it.
  if (weather && weather->Hour > kSleepUntilHour && weather->Hour < kSleepFromHour) {
    isSleeping = false;
    daySpeed = daySpeed_temp;
  }
}

void LevelController::ReturnPlayerHome() {
  // Until a game is loaded the player is left where it is, even at negative coordinates.
  if (!game_loaded || !Player) return;
  const engine::Vector3 p = Player->transform().position();
  if (p.x < 0 || p.z < 0) Player->transform().SetPosition(kHomeSpot);
}

void LevelController::SetFoliageCreatorTimer(float time, float view_distance) {
  for (const engine::Ref<FieldController>& tile : FieldControllers)
    if (FieldController* t = tile.get()) {
      t->foliagecreator_update_timer = time;
      t->foliage_view_distance = view_distance;
    }
}

engine::Preferences& LevelController::Prefs() const {
  return engine::Preferences::Of(engine());
}

engine::Routine LevelController::DebugScreenRes() {
  co_await engine::Wait(0.1);
  const engine::Display* display = engine().GetSubsystem<engine::Display>();
  if (!display) {
    engine::log::Info("No display: nothing to report");
    co_return;
  }
  const engine::ScreenSize size = display->current_resolution();
  engine::log::Info("{} x {}{}", size.width, size.height, display->full_screen() ? " full screen" : "");
  engine::log::Info("{}", display->graphics_device_version());
  engine::log::Info("System Mem: {}, Gfx Mem: {}", display->system_memory_mb(), display->graphics_memory_mb());
  engine::log::Info("{}", display->quality_name());
}

void LevelController::CheckVersionPreference() {
  engine::Preferences& prefs = Prefs();
  const std::optional<float> stored = StoredVersion(prefs);
  // Must be worked out before the next line stores the running version, or the comparison would
  // see the new value instead of the old one. With nothing stored, beta_reset is false.
  beta_reset = stored && *stored > kBetaVersionLow && *stored < kBetaVersionHigh;
  prefs.SetFloat(kVersionKey, ParseVersion(application_version));
  // The id is four upper-case characters of a new GUID, made only when none is stored, so it stays
  // the same across starts.
  if (!prefs.HasKey(kDeviceIdKey)) prefs.SetString(kDeviceIdKey, UpperCase(engine::NewGuid().substr(0, 4)));
  prefs.Save();
}

// Reads screen_width and screen_height, so Start must query the hardware first. Without a display
// they are 0 x 0, which selects quality 0, and the foliage and interface settings are still
// applied.
void LevelController::ApplyDisplayQuality() {
  const DisplayQuality q = ChooseDisplayQuality(screen_width, screen_height);
  if (engine::Display* display = engine().GetSubsystem<engine::Display>()) {
    display->SetResolution(q.width, q.height, true);
    display->SetQualityLevel(q.quality_level, true);
    display->SetSleepTimeout(engine::Display::kNeverSleep);
  }
  SetFoliageCreatorTimer(q.foliage_interval, q.foliage_view_distance);
  if (IC) IC->SetSettingsLevels(q.interface_quality_level, q.interface_resolution_level);
  // Only ever raises the flag; a lower quality does not clear it here.
  if (q.highest_quality) highest_quality = true;
}

void LevelController::Start() {
  // Not done here yet: the cloud save's signed-in and new-values events are not subscribed.
  daySpeed = cropSpeed = animalSpeed = touchSensitivity = 1;
  for (engine::SceneObject* o : scene().FindAllWithTag(kVehicleTag)) AddVehicle(*o);
  for (engine::SceneObject* o : scene().FindAllWithTag(kImplementTag)) AddImplement(*o);
  CheckVersionPreference();

  DeviceDisplay::GetRealHardwareResolution(engine().GetSubsystem<engine::Display>(), screen_width, screen_height);
  StartRoutine(DebugScreenRes());
  ApplyDisplayQuality();  // also keeps the screen from sleeping
  StartRoutine(DebugScreenRes());

  // Kept at the same length and order as chainsaw_triggers. An unset trigger leaves a default
  // Bounds in its place, so that one index fits both lists.
  chainsaw_triggers_bounds.assign(chainsaw_triggers.size(), engine::Bounds());
  for (size_t i = 0; i < chainsaw_triggers.size(); ++i)
    if (chainsaw_triggers[i]) chainsaw_triggers_bounds[i] = chainsaw_triggers[i]->bounds();
  engine::Random& random = engine().random();
  for (float& v : distance_values) v = random.Value();

  if (weather) {
    weather->monthCounter = kNewGameMonth;
  } else {
    engine::log::Error("Level controller \"{}\" has no clock: time, weather and seasons stand still", name());
  }
  // Called last, so the listener sees the machines, display settings and month already set.
  if (on_start_finished) on_start_finished(*this);
}

void LevelController::Update() {
  // The level's own rules of the frame. The prompts that need the machines run in src/world/
  // (LevelPrompts, after this), as does the return of fallen equipment.
  const float frame_time = time().delta_time();
  const engine::Camera* main_camera = engine::Camera::main(scene());
  if (!main_camera && Player) Player->SetActive(true);
  // The start menu stays up until a game is loaded; once a load has begun its routine owns the
  // menu and the loading label (it hides the one and shows the other until it is done).
  if (!game_loaded && !loading_game && IC) IC->ShowStartMenu();
  ReturnPlayerHome();
  if (CameraWeatherEffects && main_camera)
    CameraWeatherEffects->SetPosition(main_camera->transform().position() + engine::Vector3::Up() * kWeatherEffectsLift);
  // Both limit hours are themselves dark for the lamp: it is on at 5, off from 6 to 19 and on
  // again at 20.
  if (PlayerLight && weather)
    PlayerLight->SetActive(weather->hourCounter < kPlayerLightOffFrom || weather->hourCounter > kPlayerLightOffTo);
  // Copied on each frame, so daySpeed is the value to change. UpdateSleeping runs later in the
  // frame, and its change reaches the clock on the next one.
  if (weather) weather->timeMultiplier = daySpeed;
  if (IC) IC->SetTouchPadSensitivity(touchSensitivity);
  Autosave(frame_time);
  if (weather) {
    // The season change comes first so that AdjustMoisture already works with the new is_winter
    // and moisture. UpdateSeasonFlags then sets the flags from the calendar for the rest of the
    // frame.
    if (weather->UWF && weather->UWF->change_season) ChangeSeason(SeasonChange::kNewSeason);
    AdjustMoisture(frame_time);
    UpdateSeasonFlags();
  }
  UpdateFlyoverTimer(frame_time);
  UpdateSleeping();
}

void LevelController::ScheduleFirstFlyover() {
  CropDusterPlaneFlyoverTimer = engine().random().Range(kFirstFlyoverMin, kFirstFlyoverMax);
}

void LevelController::UpdateFlyoverTimer(float frame_time) {
  CropDusterPlaneFlyoverTimer -= frame_time;
  // The countdown also runs before a game is loaded. If it has expired by then, the flyover starts
  // on the first update after loading.
  if (CropDusterPlaneFlyoverTimer <= 0 && game_loaded) StartPlaneFlyover();
}

bool LevelController::StartPlaneFlyover() {
  // Reset before the checks, so a level without a plane or paths warns once per interval and not
  // on every frame.
  CropDusterPlaneFlyoverTimer = kFlyoverInterval;
  CropDuster* plane = CropDusterPlaneFlyover.get();
  const engine::Transform* paths = PlaneFlyoverPoints.get();
  if (!plane || !paths || paths->child_count() == 0) {
    engine::log::Warning("No flyover: the level has no flyover plane or no flyover paths");
    return false;
  }
  engine::Transform* path = paths->GetChild(engine().random().Range(0, paths->child_count()));
  return plane->StartFlyover(*path);
}

bool LevelController::HireCropDuster(int field) {
  // The range is checked before the index is used on FieldControllers. The tile at a valid index
  // may still be unset, which is tested separately.
  if (field < 0 || field >= kFieldTileCount) {
    engine::log::Warning("Crop duster not hired: tile {} is not one of 0 to {}", field, kFieldTileCount - 1);
    return false;
  }
  CropDuster* plane = CropDusterPlane.get();
  FieldController* tile = FieldControllers[static_cast<std::size_t>(field)].get();
  if (!plane || !tile) {
    engine::log::Warning("Crop duster not hired: the level has no crop duster or no tile {}", field);
    return false;
  }
  // The fee comes after this, so a flight that the plane refuses costs nothing.
  if (!plane->StartDusting(*tile)) return false;
  plane->Show(true);
  // Money of the fee or less flies for nothing.
  SubtractMoney(kCropDusterFee);
  return true;
}

void LevelController::ChangeSeason(SeasonChange why) {
  if (!weather) return;
  switch (weather->monthCounter) {
    case 1:
      engine::log::Info("Changing Season To Spring!");
      is_winter = false;
      // Spring's moisture is set only for a real change of season; a call for another reason keeps
      // the current globalMoisture.
      if (why == SeasonChange::kNewSeason) globalMoisture = kSpringMoisture;
      break;
    case 4:
      engine::log::Info("Changing Season To Summer!");
      is_winter = false;
      break;
    case 7:
      engine::log::Info("Changing Season To Fall!");
      is_winter = false;
      break;
    case 10:
    case 11:
    case 12:
      engine::log::Info("Changing Season To Winter!");
      is_winter = true;
      break;
    default:
      break;
  }
  // Cleared in every month, including those the switch passes over, so Update does not repeat the
  // change on the next frame.
  if (weather->UWF) weather->UWF->change_season = false;
}

float LevelController::CropMoistureOf(float moisture) {
  // At 0 the formula divides by zero; anything at or below 27 gives the floor anyway.
  if (moisture <= 0) return 15;
  // The result stays at 15 up to a moisture of 36 and reaches 40 from 81 on. Between them it
  // rises: 50 gives 23 * 1.2 = 27.6.
  return engine::math::Clamp((moisture - 27) * (60 / moisture), 15.0f, 40.0f);
}

// Scales every change by the clock's DayStep, then clamps the levels, derives the crop moisture
// and hands snow and dead levels to the shaders. With a step of 0.01, heavy rain adds 0.6 to
// globalMoisture and, in winter, 0.04 to the snow level.
void LevelController::AdjustMoisture(float frame_time) {
  if (!weather) return;
  const float d = weather->DayStep(frame_time);
  shader_dead_level += is_dead ? d : -d;
  // Snow melts only outside winter; in winter it stays until the season ends, and rain or snow
  // forecasts add to it.
  if (!is_winter) shader_snow_level -= d;

  // A forecast without a case of its own keeps this slight rise of one step.
  float m = d;
  switch (weather->weatherForecaster) {
    case weather::kFoggy:
    case weather::kPartlyCloudy:
    case weather::kMostlyCloudy:
      m = -15 * d;
      break;
    case weather::kLightRainSnow:
      m = 30 * d;
      if (is_winter) shader_snow_level += 2 * d;
      break;
    case weather::kHeavyRainSnow:
    case weather::kHeavyRain:
      m = 60 * d;
      if (is_winter) shader_snow_level += 4 * d;
      break;
    case weather::kMostlyClear:
    case weather::kClear:
      m = -30 * d;
      break;
    default:
      break;
  }
  // Clamped before the shaders read them, so long winters or dry spells cannot build up a surplus
  // that would delay the next change.
  shader_snow_level = engine::math::Clamp01(shader_snow_level);
  shader_dead_level = engine::math::Clamp01(shader_dead_level);
  globalMoisture = engine::math::Clamp(globalMoisture + m, 0.0f, 100.0f);
  globalCropMoisture = CropMoistureOf(globalMoisture);
  engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(engine());
  globals.SetFloat(kSnowLevelProperty, shader_snow_level);
  globals.SetFloat(kDeadLevelProperty, shader_dead_level);
}

// Derives both flags afresh from the calendar, replacing what ChangeSeason set. Month 9 is dead
// without winter, 10 to 12 are both, and month 1 stays both while dayCounter is below 2; otherwise
// both are false.
void LevelController::UpdateSeasonFlags() {
  if (!weather) return;
  const int month = weather->monthCounter;
  bool dead = false;
  bool winter = false;
  if (month == 9) {
    dead = true;
  } else if (month >= 10 && month <= 12) {
    dead = winter = true;
  } else if (month == 1 && weather->dayCounter < 2) {
    dead = winter = true;
  }
  is_dead = dead;
  is_winter = winter;
  if (snow_plane) snow_plane->SetActive(winter);
}

}  // namespace game
