/*
 * Checks how a MaterialLoader follows its renderer's enabled switch, with a full asset in place
 * while the renderer is on and a plain one while it is off. By default the whole material is
 * exchanged; in texture mode one texture of one material is, on a skinned renderer. The loader's
 * fields are set before the first frame, because the swap happens as frames run, and each flip of
 * the switch needs another frame to take effect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/resources.h"
#include "visibility/material_loader.h"
#include "visibility_fixture.h"

namespace game::test {
namespace {

class MaterialSwap : public VisibilityFixture {
 protected:
  void SetUp() override {
    VisibilityFixture::SetUp();
    // Assets are registered as functions that build them, so a freed one can be built again by a
    // later load. The names full and plain tell the tests which one is in place.
    resources().AddMaterial("Materials/Full", [] { return engine::Material("full"); });
    resources().AddMaterial("Materials/Plain", [] { return engine::Material("plain"); });
    resources().AddTexture("Textures/Full", [] { return std::make_shared<engine::Texture2D>(64, 64, "full"); });
    resources().AddTexture("Textures/Plain", [] { return std::make_shared<engine::Texture2D>(4, 4, "plain"); });
  }
  // Each call overwrites `holder`, so a test that loops must destroy the old object first or its
  // loader stays in the scene.
  MaterialLoader* AddLoader() {
    holder = scene().CreateObject("Holder");
    return holder->AddComponent<MaterialLoader>();
  }
  engine::SceneObject* holder = nullptr;
};

TEST_F(MaterialSwap, TheFullMaterialIsHeldOnlyWhileTheRendererIsOn) {
  MaterialLoader* loader = AddLoader();
  auto* mr = holder->AddComponent<engine::MeshRenderer>();
  mr->materials.push_back(std::make_shared<engine::Material>("authored"));
  loader->mr = mr;
  loader->full_material_path = "Materials/Full";
  loader->lod_material_path = "Materials/Plain";

  // The repeated states check that a frame without a change keeps the result, and the last step
  // that full returns after plain.
  struct Step {
    bool on;
    const char* material;
  } steps[] = {{true, "full"}, {true, "full"}, {false, "plain"}, {false, "plain"}, {true, "full"}};
  for (const Step& s : steps) {
    mr->SetEnabled(s.on);
    Frames(1);
    ASSERT_TRUE(mr->material());
    EXPECT_EQ(mr->material()->name(), s.material);
    EXPECT_EQ(loader->showing_full, s.on);
  }
  // Swapped on a change only: a material put there meanwhile stays while the switch does not move.
  mr->materials.front() = std::make_shared<engine::Material>("meanwhile");
  Frames(2);
  EXPECT_EQ(mr->material()->name(), "meanwhile");
  mr->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(mr->material()->name(), "plain");
  // Emptying the list drops the renderer's reference. If the loader had kept one of its own, the
  // count below would be above two.
  mr->materials.clear();
  resources().UnloadUnusedAssets();
  EXPECT_EQ(resources().LoadMaterial("Materials/Plain").use_count(), 2) << "loaded again after it was freed";
}

TEST_F(MaterialSwap, TextureModeSwapsOneMaterialsTextureOnACopy) {
  // `mat_index` picks the slot, and -3, which is out of range, falls back to slot 0. `use_maintex`
  // picks the property that receives the texture.
  struct Case {
    int mat_index;
    bool use_maintex;
    std::size_t target;
    const char* property;
  } cases[] = {{0, false, 0, "_DiffuseAO"}, {1, true, 1, "_MainTex"}, {-3, false, 0, "_DiffuseAO"}};
  for (const Case& c : cases) {
    MaterialLoader* loader = AddLoader();
    auto shared = std::make_shared<engine::Material>("shared");
    auto* smr = holder->AddComponent<engine::SkinnedMeshRenderer>();
    // Both slots hold the same material, so writing to it directly would change the other slot as
    // well; the target slot needs its own copy.
    smr->materials = {shared, shared};
    loader->smr = smr;
    loader->swap_texture_only = true;
    loader->mat_index = c.mat_index;
    loader->use_maintex = c.use_maintex;
    // In this mode the two path fields name textures instead of materials.
    loader->full_material_path = "Textures/Full";
    loader->lod_material_path = "Textures/Plain";
    Frames(1);
    ASSERT_TRUE(smr->materials[c.target]->GetTexture(c.property)) << c.mat_index;
    EXPECT_EQ(smr->materials[c.target]->GetTexture(c.property)->name(), "full");
    EXPECT_EQ(shared->GetTexture(c.property), nullptr) << "the shared material keeps its texture";
    // The other of the two slots: for target 1 this is slot 0.
    EXPECT_EQ(smr->materials[1 - c.target], shared);
    smr->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(smr->materials[c.target]->GetTexture(c.property)->name(), "plain");
    scene().DestroyImmediate(holder);
  }
}

TEST_F(MaterialSwap, APlainRendererInTextureModeIsLeftAlone) {
  MaterialLoader* loader = AddLoader();
  auto* mr = holder->AddComponent<engine::MeshRenderer>();
  auto authored = std::make_shared<engine::Material>("authored");
  mr->materials.push_back(authored);
  loader->mr = mr;
  loader->swap_texture_only = true;
  // These paths do name materials, so a mistaken swap of the whole material would succeed and fail
  // the pointer comparison below.
  loader->full_material_path = "Materials/Full";
  loader->lod_material_path = "Materials/Plain";
  Frames(2);
  mr->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(mr->materials.front(), authored);
  EXPECT_FALSE(authored->HasProperty("_DiffuseAO"));
  // Still false although the renderer was on for the first two frames, so the flag does not simply
  // mirror the switch.
  EXPECT_FALSE(loader->showing_full);
}

}  // namespace
}  // namespace game::test
