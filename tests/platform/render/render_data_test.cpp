/*
 * Exercises the data side of rendering with nothing drawn: named shader floats held per engine,
 * texels, material properties, and the rules that decide whether a renderer is visible and which
 * camera is main. Cameras and renderers are components on objects of an engine's scene, while
 * textures and materials are built on their own. Each test makes its own objects, so no result
 * depends on the order of the tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader_globals.h"
#include "platform/render/texture2d.h"

namespace engine {
namespace {

TEST(ShaderGlobals, EachEngineHasItsOwnTable) {
  Engine a, b;
  ShaderGlobals& globals = ShaderGlobals::Of(a);
  EXPECT_EQ(&ShaderGlobals::Of(a), &globals) << "one table per engine";
  EXPECT_FALSE(globals.HasFloat("_SnowLevel"));
  // The second argument is what an unset name returns; -1 tells it apart from a stored 0.
  EXPECT_EQ(globals.GetFloat("_SnowLevel", -1), -1);
  globals.SetFloat("_SnowLevel", 0.25f);
  globals.SetFloat("_SnowLevel", 0.75f);
  EXPECT_EQ(globals.GetFloat("_SnowLevel"), 0.75f);
  // Setting a name twice replaces its value and adds no second entry.
  EXPECT_EQ(globals.floats().size(), 1u);
  EXPECT_FALSE(ShaderGlobals::Of(b).HasFloat("_SnowLevel")) << "another game's table is its own";
}

TEST(Texture2D, KeepsTexelsInRowOrderAndCountsUploads) {
  Texture2D t(3, 2, "field");
  EXPECT_EQ(t.pixels().size(), 6u);
  std::vector<Color32> texels;
  for (int i = 0; i < 6; ++i) texels.emplace_back(static_cast<std::uint8_t>(i), 0, 0, 255);
  ASSERT_TRUE(t.SetPixels32(texels));
  EXPECT_EQ(t.GetPixel(2, 0).r, 2);  // index y * width + x
  EXPECT_EQ(t.GetPixel(0, 1).r, 3);
  EXPECT_EQ(t.GetPixel(3, 0), Color32(0, 0, 0, 0));  // off the texture
  // Changing texels does not count as an upload; each Apply adds one, even when nothing changed
  // since the last.
  EXPECT_EQ(t.apply_count(), 0u);
  t.Apply();
  t.Apply();
  EXPECT_EQ(t.apply_count(), 2u);
}

TEST(Texture2D, RefusesPixelsOfAnotherSize) {
  log::CaptureSink sink;
  Texture2D t(2, 2);
  // One marked texel shows that the refused call below writes nothing: 3 colours do not fill 2 x 2
  // = 4 texels, and a partial copy would show at (0, 0).
  t.SetPixel(1, 1, Color32(9, 9, 9, 9));
  const std::vector<Color32> wrong(3, Color32(1, 1, 1, 1));
  EXPECT_FALSE(t.SetPixels32(wrong));
  EXPECT_EQ(t.GetPixel(1, 1), Color32(9, 9, 9, 9));
  EXPECT_EQ(t.GetPixel(0, 0), Color32(0, 0, 0, 0));
  EXPECT_FALSE(sink.Lines().empty());

  // A negative width is taken as 0, so the texture holds 0 x 4 = 0 texels.
  const Texture2D negative(-1, 4);
  EXPECT_EQ(negative.width(), 0);
  EXPECT_TRUE(negative.pixels().empty());
}

TEST(Material, NamedPropertiesByKindAndInstancesApart) {
  Material shared("Field");
  auto texture = std::make_shared<Texture2D>(4, 4);
  shared.SetFloat("_Snow", 0.5f);
  shared.SetColor("_Tint", Color(1, 0, 0, 1));
  shared.SetTexture("_FieldData", texture);
  shared.SetTextureOffset("_MainTex", Vector2(0.25f, 0.5f));

  EXPECT_EQ(shared.GetFloat("_Snow"), 0.5f);
  EXPECT_EQ(shared.GetColor("_Tint"), Color(1, 0, 0, 1));
  EXPECT_EQ(shared.GetTexture("_FieldData"), texture);
  EXPECT_EQ(shared.GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f));
  // Unset: neutral values, and one kind does not answer for another.
  EXPECT_EQ(shared.GetFloat("_Tint"), 0.0f);
  EXPECT_EQ(shared.GetColor("_Other"), Color::Clear());
  EXPECT_EQ(shared.GetTexture("_Snow"), nullptr);
  // A name known only through its texture offset still counts as a property.
  EXPECT_TRUE(shared.HasProperty("_MainTex"));
  EXPECT_FALSE(shared.HasProperty("_Missing"));

  Material instance = shared;
  instance.SetFloat("_Snow", 1);
  EXPECT_EQ(shared.GetFloat("_Snow"), 0.5f);
  EXPECT_EQ(instance.GetTexture("_FieldData"), texture);  // textures stay shared
}

TEST(MeshRenderer, VisibleWhileEnabledOnAnActiveObject) {
  Engine engine;
  SceneObject* o = engine.scene().CreateObject("Tile");
  auto* mr = o->AddComponent<MeshRenderer>();
  EXPECT_EQ(mr->material(), nullptr);
  mr->materials.push_back(std::make_shared<Material>("Field"));
  EXPECT_EQ(mr->material()->name(), "Field");
  EXPECT_TRUE(mr->visible());
  mr->SetEnabled(false);
  EXPECT_FALSE(mr->visible());
  mr->SetEnabled(true);
  // The renderer is enabled again first, so that only the inactive object can hide it here.
  o->SetActive(false);
  EXPECT_FALSE(mr->visible());
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Engine engine;
  Scene& scene = engine.scene();
  EXPECT_EQ(Camera::main(scene), nullptr);
  SceneObject* untagged = scene.CreateObject("Other");
  untagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(scene), nullptr);

  SceneObject* first = scene.CreateObject("First");
  first->SetTag(std::string(kMainCameraTag));
  auto* a = first->AddComponent<Camera>();
  SceneObject* second = scene.CreateObject("Second");
  second->SetTag(std::string(kMainCameraTag));
  auto* b = second->AddComponent<Camera>();
  second->transform().SetLocalPosition(Vector3(10, 2, 30));

  EXPECT_EQ(Camera::main(scene), a);
  // Both tagged cameras qualify; with the first one disabled the search moves on to the second.
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(scene), b);
  EXPECT_EQ(Camera::main(scene)->position(), Vector3(10, 2, 30));
}

}  // namespace
}  // namespace engine
