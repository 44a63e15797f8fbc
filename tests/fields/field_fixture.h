#pragma once
// A field tile in a small scene with a stand-in level controller, created from assets written to
// a temporary folder, and helpers to lay out cells and sweep boxes over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fields/field_controller.h"
#include "fields/nrbf_grid.h"
#include "platform/core/engine.h"
#include "platform/storage/storage.h"

namespace game::test {

// The level controller as a field tile sees it: a calendar, the game mode and the messages.
class TestHost : public engine::Component, public FieldHost {
 public:
  int month_ = 3;
  int day_ = 1;
  bool daytime_ = true;
  bool multiplayer_ = false;
  int weather_ = 8;
  float moisture_ = 50;
  float day_speed_ = 1;
  std::vector<std::pair<std::string, std::string>> messages;  // every call, in order

  int month() const override { return month_; }
  int day() const override { return day_; }
  bool is_daytime() const override { return daytime_; }
  int weather_type() const override { return weather_; }
  float global_moisture() const override { return moisture_; }
  float growth_speed() const override { return day_speed_; }
  bool playing_multiplayer() const override { return multiplayer_; }
  void AddMessage(std::string_view id, std::string_view text, float seconds) override {
    EXPECT_EQ(seconds, 5.0f);
    messages.emplace_back(id, text);
  }
};

struct TileSetup {
  engine::Vector2 map_offset{512, 256};  // tile 9
  bool no_field = false;
  bool is_purchased = true;
  CropType start_crop = CropType::none;
  int growth_speed_time = 1 << 30;  // no growth pass unless a test asks for one
  float update_timer_limit = 0.5f;
  std::string mask_name = "Test_Mask";  // a farm tile's name brings its snow-free areas
  // A mesh renderer with the field material and a 256 × 256 field texture on the tile's object.
  bool renderer = false;
  // Ground type of each cell; by default field everywhere.
  std::function<std::uint8_t(int x, int z)> ground = [](int, int) { return std::uint8_t{2}; };
  std::function<std::uint16_t(int x, int z)> height = [](int x, int z) {
    return static_cast<std::uint16_t>(1000 + x + 2 * z);
  };
};

// The layers a test sets or checks, by name; unnamed layers stay as they are.
using Layers = std::map<FieldLayer, std::uint16_t>;

class FieldFixture {
 public:
  explicit FieldFixture(const TileSetup& setup = {}) {
    dir_ = std::filesystem::temp_directory_path() /
           ("field_fixture_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir_);
    HeightGrid heights(kTileCells, kTileCells);
    TypeGrid types(kTileCells, kTileCells);
    for (int x = 0; x < kTileCells; ++x)
      for (int z = 0; z < kTileCells; ++z) {
        heights.At(x, z) = setup.height(x, z);
        types.At(x, z) = setup.ground(x, z);
      }
    EXPECT_TRUE(engine::storage::WriteFileAtomic(dir_ / (setup.mask_name + "_height"), WriteNrbfGrid(heights)));
    EXPECT_TRUE(engine::storage::WriteFileAtomic(dir_ / (setup.mask_name + "_type"), WriteNrbfGrid(types)));

    engine::SceneObject* level = engine.scene().CreateObject("LevelController");
    level->SetTag(std::string(kFieldHostTag));
    host = level->AddComponent<TestHost>();
    engine::SceneObject* object = engine.scene().CreateObject("FieldTile");
    tile = object->AddComponent<FieldController>();
    tile->mask_name = setup.mask_name;
    tile->asset_dir = dir_;
    tile->map_offset = setup.map_offset;
    tile->no_field = setup.no_field;
    tile->is_purchased = setup.is_purchased;
    tile->start_crop = setup.start_crop;
    tile->growth_speed_time = setup.growth_speed_time;
    tile->update_timer_limit = setup.update_timer_limit;
    if (setup.renderer) {
      auto* mr = object->AddComponent<engine::MeshRenderer>();
      auto material = std::make_shared<engine::Material>("Field");
      tile->texture2 = std::make_shared<engine::Texture2D>(kTileCells, kTileCells, "FieldData");
      material->SetTexture("_FieldData", tile->texture2);
      mr->materials.push_back(material);
    }
    engine.Step(0.02f);  // Start creates the cells; Update opens the planting windows
  }
  ~FieldFixture() { std::filesystem::remove_all(dir_); }
  FieldFixture(const FieldFixture&) = delete;
  FieldFixture& operator=(const FieldFixture&) = delete;

  // Changes the calendar and lets a frame pass so the tile sees it.
  void SetDate(int month, int day) {
    host->month_ = month;
    host->day_ = day;
    engine.Step(0.02f);
  }

  void Put(int x, int z, CropType crop, const Layers& layers = {}) {
    const auto lock = tile->cells.LockForEdit();
    tile->cells.SetFoliageType(lock, x, z, crop);
    for (const auto& [layer, value] : layers) tile->cells.SetGrowthData(lock, x, z, layer, value);
  }
  CropType Crop(int x, int z) const { return tile->cells.foliage_type(x, z); }
  std::uint16_t Get(int x, int z, FieldLayer l) const { return tile->cells.growth_data(x, z, l); }

  // World position of tile cell coordinates.
  engine::Vector3 World(float x, float z, float y = 0) const {
    return {x + tile->map_offset.x, y, z + tile->map_offset.y};
  }
  // A box from (x0, z0) to (x1, z1) in the tile's metres.
  FieldTrigger Box(float x0, float z0, float x1, float z1, float yaw = 0) const {
    return {World((x0 + x1) / 2, (z0 + z1) / 2), {(x1 - x0) / 2, 1, (z1 - z0) / 2}, yaw};
  }
  // A box whose four samples all fall on cell (x, z) and on no other.
  FieldTrigger CellBox(int x, int z, float yaw = 0) const {
    return {World(static_cast<float>(x), static_cast<float>(z)), {0.25f, 1, 0.25f}, yaw};
  }

  engine::Engine engine;
  TestHost* host = nullptr;
  FieldController* tile = nullptr;

 private:
  std::filesystem::path dir_;
};

}  // namespace game::test
