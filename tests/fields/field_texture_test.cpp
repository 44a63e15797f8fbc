// A tile's texture passes on their worker threads and the per-frame state machine that starts
// them and uploads what they painted.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "field_fixture.h"
#include "fields/field_texel.h"
#include "fields/field_texture.h"
#include "platform/render/camera.h"

namespace game::test {
namespace {

using L = FieldLayer;
using namespace std::chrono_literals;

TileSetup WithRenderer() {
  TileSetup s;
  s.renderer = true;
  return s;
}

// The main camera at world (x, z).
engine::Camera* AddCamera(FieldFixture& f, float x, float z) {
  engine::SceneObject* o = f.engine.scene().CreateObject("Camera");
  o->SetTag(std::string(engine::kMainCameraTag));
  o->transform().SetPosition({x, 20, z});
  return o->AddComponent<engine::Camera>();
}

void WaitForTexture(FieldFixture& f) {
  while (f.tile->texture_pass_running()) std::this_thread::sleep_for(50us);
}

// Steps frames of `dt` until the texture has been uploaded `uploads` times; false after `limit`.
bool StepUntilUploads(FieldFixture& f, std::uint64_t uploads, float dt = 0.02f, int limit = 5000) {
  for (int i = 0; i < limit && f.tile->texture2->apply_count() < uploads; ++i) {
    f.engine.Step(dt);
    WaitForTexture(f);
  }
  return f.tile->texture2->apply_count() >= uploads;
}

TEST(FieldTextureTest, APassPaintsEveryCellAndTheMainThreadUploadsItInTexelOrder) {
  FieldFixture f(WithRenderer());
  AddCamera(f, 600, 300);  // over tile 9 (512..768, 256..512)
  f.host->moisture_ = 50;
  f.Put(3, 7, CropType::corn, {{L::growth_stage, 2}, {L::growth_percentage, 500}, {L::angle, 90}});
  f.Put(200, 1, CropType::hay_mound, {{L::fertilized, 40}, {L::angle, 270}});
  f.Put(0, 0, CropType::wheat, {{L::growth_stage, 3}, {L::growth_percentage, 1001}, {L::fertilized, 95}});
  ASSERT_TRUE(StepUntilUploads(f, 1));

  const engine::Texture2D& t = *f.tile->texture2;
  const float shade = MoistureShade(50);
  EXPECT_EQ(t.GetPixel(3, 7), engine::Color32(191, 160, FieldTexel({CropType::corn, 2, 500, 0, 0}, TexelNoise(3, 7), shade).b, 127));
  // A swath's hay amount darkens it as fertiliser does.
  EXPECT_EQ(t.GetPixel(200, 1),
            engine::Color32(255, 128, FieldTexel({CropType::none, 0, 0, 40, 0}, TexelNoise(200, 1), shade).b, 125));
  EXPECT_EQ(t.GetPixel(0, 0), engine::Color32(0, 0, 153, 0));  // ripe: not darkened by the marker
  // Every texel is its cell's, row z and column x.
  for (int x = 0; x < kTileCells; x += 5)
    for (int z = 0; z < kTileCells; z += 3) {
      const TexelCell cell{f.Crop(x, z), f.Get(x, z, L::growth_stage), f.Get(x, z, L::growth_percentage),
                           f.Get(x, z, L::fertilized), f.Get(x, z, L::angle)};
      ASSERT_EQ(t.GetPixel(x, z), FieldTexel(cell, TexelNoise(x, z), shade)) << x << "," << z;
    }
  EXPECT_FALSE(f.tile->thread_done.load());
}

TEST(FieldTextureTest, UnderTheCameraATileIsRepaintedEveryPeriod) {
  TileSetup s = WithRenderer();
  s.update_timer_limit = 0.5f;
  FieldFixture f(s);
  AddCamera(f, 700, 500);
  ASSERT_TRUE(StepUntilUploads(f, 1, 0.1f));
  // A change shows in the next upload, about one period later.
  f.Put(10, 10, CropType::corn, {{L::growth_percentage, 1000}});
  int frames = 0;
  const std::uint64_t before = f.tile->texture2->apply_count();
  while (f.tile->texture2->apply_count() == before) {
    f.engine.Step(0.1f);
    WaitForTexture(f);
    ASSERT_LT(++frames, 20);
  }
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 7);
  EXPECT_EQ(f.tile->texture2->GetPixel(10, 10).r, 127);
}

// Away from the camera the tile starts a pass once its texture is 10 s old, and uploads the image
// the next time it is updated.
TEST(FieldTextureTest, AwayFromTheCameraTheTextureIsRefreshedAboutEveryTenSeconds) {
  FieldFixture f(WithRenderer());
  AddCamera(f, 100, 100);  // over tile 0
  f.tile->update_timer = 0;
  for (int i = 0; i < 40; ++i) {  // 10 s: not yet
    f.engine.Step(0.25f);
    EXPECT_FALSE(f.tile->GTThread) << i;
    EXPECT_FALSE(f.tile->update);
  }
  f.engine.Step(0.25f);  // 10.25 s: painted
  ASSERT_TRUE(f.tile->GTThread);
  EXPECT_TRUE(f.tile->update);
  EXPECT_EQ(f.tile->update_timer, 0.0f);
  WaitForTexture(f);
  f.engine.Step(0.25f);
  EXPECT_FALSE(f.tile->update);  // finished, and no longer old: waits
  EXPECT_TRUE(f.tile->thread_done.load());
  EXPECT_EQ(f.tile->texture2->apply_count(), 0u);
  int frames = 1;
  while (f.tile->texture2->apply_count() == 0) {
    f.engine.Step(0.25f);
    ASSERT_LT(++frames, 60);
  }
  EXPECT_EQ(frames, 41);  // uploaded once the timer passes 10 s again
  const engine::WorkerId painted = f.tile->GTThread;
  f.engine.Step(0.25f);  // and the next pass starts
  EXPECT_NE(f.tile->GTThread, painted);
}

TEST(FieldTextureTest, AHiddenMeshKeepsItsTextureUntilShownAgain) {
  FieldFixture f(WithRenderer());
  AddCamera(f, 600, 300);
  ASSERT_TRUE(StepUntilUploads(f, 1));
  // Start a pass and hide the mesh while it runs.
  while (!f.tile->texture_pass_running() && !f.tile->thread_done.load()) f.engine.Step(0.02f);
  f.tile->MR->SetEnabled(false);
  WaitForTexture(f);
  for (int i = 0; i < 100; ++i) f.engine.Step(0.1f);
  EXPECT_FALSE(f.tile->update);
  EXPECT_EQ(f.tile->texture2->apply_count(), 1u);
  EXPECT_TRUE(f.tile->thread_done.load());
  const engine::WorkerId last = f.tile->GTThread;
  f.tile->MR->SetEnabled(true);
  f.engine.Step(0.02f);  // the finished pass is uploaded at once
  EXPECT_EQ(f.tile->texture2->apply_count(), 2u);
  EXPECT_EQ(f.tile->GTThread, last);
}

// With a period of 0 a new pass is due every frame; while the last one still runs none starts,
// whatever thread_done says. Frames run until enough of both have been seen: how many frames a
// pass lasts depends on how the machine schedules its worker, so only a generous time bounds it.
TEST(FieldTextureTest, OnlyOneTexturePassOfATileRunsAtATime) {
  TileSetup s = WithRenderer();
  s.update_timer_limit = 0;
  FieldFixture f(s);
  AddCamera(f, 600, 300);
  int overlaps = 0, passes = 0;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while ((overlaps < 50 || passes < 10) && std::chrono::steady_clock::now() < deadline) {
    const engine::WorkerId before = f.tile->GTThread;
    const bool was_running = f.tile->texture_pass_running();
    f.engine.Step(0.001f);
    if (f.tile->GTThread != before) {
      ++passes;
      ASSERT_FALSE(f.engine.workers().Running(before)) << "a second pass started beside a running one";
    }
    overlaps += was_running && f.tile->texture_pass_running();
  }
  EXPECT_GE(overlaps, 50);
  EXPECT_GE(passes, 10);
  EXPECT_LE(f.engine.workers().count(), 2u);
}

TEST(FieldTextureTest, FarOnlyPassesReportWithoutPainting) {
  FieldFixture f(WithRenderer());
  AddCamera(f, 600, 300);
  f.tile->update_far_only = true;
  f.Put(3, 7, CropType::corn, {{L::growth_percentage, 500}});
  ASSERT_TRUE(StepUntilUploads(f, 2));
  // What is uploaded is the images as they were made, opaque black.
  EXPECT_EQ(f.tile->texture2->GetPixel(3, 7), engine::Color32(0, 0, 0, 255));
  EXPECT_EQ(f.tile->colors[3 * 256 + 7], engine::Color32(0, 0, 0, 255));
}

TEST(FieldTextureTest, ATileWithoutAFieldPaintsNothing) {
  TileSetup s = WithRenderer();
  s.no_field = true;
  FieldFixture f(s);
  AddCamera(f, 600, 300);
  f.tile->update_timer = 20;
  for (int i = 0; i < 20; ++i) f.engine.Step(0.1f);
  EXPECT_FALSE(f.tile->update);
  EXPECT_FALSE(f.tile->GTThread);
  EXPECT_FALSE(f.tile->StartThread());
  EXPECT_EQ(f.tile->texture2->apply_count(), 0u);
}

TEST(FieldTextureTest, ConvertArrayColorsTransposesIntoTexelOrder) {
  std::vector<engine::Color32> colors(65536), texels(65536);
  for (int x = 0; x < 256; ++x)
    for (int z = 0; z < 256; ++z)
      colors[static_cast<std::size_t>(x) * 256 + z] = engine::Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(z), 1, 2);
  ConvertArrayColors(colors, texels);
  EXPECT_EQ(texels[5 * 256 + 200], engine::Color32(200, 5, 1, 2));
  EXPECT_EQ(texels[255], engine::Color32(255, 0, 1, 2));
  EXPECT_EQ(texels[256], engine::Color32(0, 1, 1, 2));
}

}  // namespace
}  // namespace game::test
