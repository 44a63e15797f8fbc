/*
 * Checks how a LodObjectSkinnedMeshCustom picks a level from the relative distance, and when it
 * loads, keeps and drops that level's meshes. The tests set the distance directly or move the
 * camera along z, then read the fixture's Shown and Cleared beside the object's own flags. The
 * fixture's two levels end at 60 and 400, and the distance is the object's z minus the camera's.
 * Loads take frames, so meshes are declared before the object wakes and the engine is stepped
 * before renderers are judged.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/lod_manager.h"
#include "visibility/lod_object_skinned_mesh_custom.h"
#include "visibility_fixture.h"

namespace game::test {
namespace {

using LodMeshes = VisibilityFixture;

TEST_F(LodMeshes, LevelIsTheFirstWhoseDistanceExceedsTheRelativeDistance) {
  DeclareLevelMeshes(0, 1);
  DeclareLevelMeshes(1, 1);
  LodObjectSkinnedMeshCustom* lod = AddActiveLodObject(0);
  // Each limit is exclusive: 59.9 is below 60 and gives level 0, while exactly 60 gives level 1
  // and exactly 400 gives -1, no level. No frame runs in the loop, so the level has to change
  // inside the call.
  struct Case {
    float distance;
    int level;
  } cases[] = {{0, 0}, {59.9f, 0}, {60, 1}, {399.9f, 1}, {400, -1}, {5000, -1}};
  for (const Case& c : cases) {
    lod->SetNewRelativeDistance(c.distance);
    EXPECT_EQ(lod->current_level(), c.level) << c.distance;
    EXPECT_FLOAT_EQ(lod->relative_distance(), c.distance);
  }
  EXPECT_EQ(lod->GetLodAmount(), 2);
  EXPECT_FLOAT_EQ(lod->GetLargestLodDistance(), 400);
}

TEST_F(LodMeshes, OnlyTheShownLevelHoldsItsMeshes) {
  DeclareLevelMeshes(0, 2);
  DeclareLevelMeshes(1, 1);
  LodObjectSkinnedMeshCustom* lod = AddActiveLodObject(20);
  ASSERT_TRUE(FramesUntil([&] { return Shown(0); }));
  EXPECT_TRUE(Cleared(1));
  EXPECT_EQ(lod->isMeshrendererActive, (std::vector<bool>{true, false}));
  EXPECT_FALSE(lod->loading_resources);
  // The fixture names each box after its path, so the name proves that level 0's own mesh arrived.
  EXPECT_EQ(parts[0].body_filter->mesh->name, MeshPath(0, "Body"));

  CameraAt(-100);  // 120 m: level 1
  ASSERT_TRUE(FramesUntil([&] { return Shown(1); }));
  EXPECT_TRUE(Cleared(0));
  EXPECT_EQ(lod->isMeshrendererActive, (std::vector<bool>{false, true}));
  // Nothing holds the detailed meshes now: freeing unused assets lets them go.
  resources().UnloadUnusedAssets();
  EXPECT_FALSE(resources().IsMeshLoaded(MeshPath(0, "Body")));
  // Level 1's filter still refers to this mesh, so the same sweep has to leave it loaded.
  EXPECT_TRUE(resources().IsMeshLoaded(MeshPath(1, "Body")));
}

TEST_F(LodMeshes, ShortPathsLoadNothingAndLeaveTheirRendererAlone) {
  DeclareLevelMeshes(0, 1);
  // Four characters are too short and five are enough. This name must exist as a mesh, or the last
  // case could not tell a refused path from a missing one.
  resources().AddMesh("abcde", [] { return engine::Mesh::Box("abcde", {}, {1, 1, 1}); });
  struct Case {
    const char* path;
    bool loaded;
  } cases[] = {{"", false}, {"abcd", false}, {"abcde", true}};
  for (const Case& c : cases) {
    if (machine) scene().DestroyImmediate(machine);
    // Built inactive, so that the wheels path can be replaced before the object wakes and starts
    // loading.
    LodObjectSkinnedMeshCustom* lod = AddLodObject(20);
    lod->lods[0].lod.resource_strings[1] = c.path;
    machine->SetActive(true);
    ASSERT_TRUE(FramesUntil([&] { return parts[0].body->enabled(); })) << c.path;
    // The body is on by now; the extra frames give a wheels load time to finish too, so a renderer
    // still off means that none was applied.
    Frames(3);
    EXPECT_EQ(parts[0].wheels->enabled(), c.loaded) << c.path;
    EXPECT_EQ(parts[0].wheels->shared_mesh != nullptr, c.loaded) << c.path;
    EXPECT_TRUE(lod->isMeshrendererActive[0]) << "the level counts as shown: " << c.path;
  }
}

TEST_F(LodMeshes, ALoadThatFinishesAfterTheObjectSwitchedAwayIsDropped) {
  DeclareLevelMeshes(0, 10);  // slow detailed meshes
  DeclareLevelMeshes(1, 1);
  struct Case {
    const char* what;
    float then_z;      // where the camera goes while level 0 still loads
    float finally_z;   // and a few frames later (NAN: stays)
    int shown;         // the level that must end up shown (-1: none yet)
  } cases[] = {
      {"to level 1", -100, NAN, 1},
      {"to level 1 and back", -100, 0, 0},
      {"out of every level", -1000, NAN, -1},
  };
  for (const Case& c : cases) {
    if (machine) scene().DestroyImmediate(machine);
    CameraAt(0);
    LodObjectSkinnedMeshCustom* lod = AddActiveLodObject(20);
    // Three frames are well short of the ten that level 0 needs, so the camera moves in mid-load.
    Frames(3);  // level 0's load is under way
    ASSERT_TRUE(lod->loading_resources) << c.what;
    CameraAt(c.then_z);
    Frames(3);
    if (!std::isnan(c.finally_z)) CameraAt(c.finally_z);
    Frames(20);  // long past the first load's end (but within the 3 s of a hiding)
    // A case lasts 26 frames at most, or 0.52 s. In the last case, meshes put on by the late load
    // would therefore still be there, and Cleared shows that they never were.
    for (int level = 0; level < 2; ++level) {
      if (level == c.shown) { EXPECT_TRUE(Shown(level)) << c.what << ": level " << level; }
      else EXPECT_TRUE(Cleared(level)) << c.what << ": level " << level;
    }
    EXPECT_EQ(lod->current_level(), c.shown) << c.what;
    EXPECT_FALSE(lod->loading_resources) << c.what;
  }
}

TEST_F(LodMeshes, HiddenMeshesGoAfterThreeSecondsUnlessALevelComesBack) {
  DeclareLevelMeshes(0, 1);
  DeclareLevelMeshes(1, 1);
  struct Case {
    float back_after;  // seconds hidden before the camera returns; 0: it stays away
    bool kept;
  } cases[] = {{0, false}, {1.0f, true}, {2.8f, true}};
  for (const Case& c : cases) {
    if (machine) scene().DestroyImmediate(machine);
    CameraAt(0);
    LodObjectSkinnedMeshCustom* lod = AddActiveLodObject(20);
    ASSERT_TRUE(FramesUntil([&] { return Shown(0); }));
    CameraAt(-1000);
    // A camera that stays away is checked after 29 frames of 0.1 s, just inside the limit. The 2.8
    // s case returns after 28 frames and the ten that follow reach 3.8 s, so a clearing still
    // pending from the hiding would show.
    Frames(static_cast<int>((c.back_after > 0 ? c.back_after : 2.9f) / 0.1f), 0.1f);
    EXPECT_TRUE(Shown(0)) << "meshes kept within the 3 s: " << c.back_after;
    if (c.back_after > 0) CameraAt(0);
    Frames(10, 0.1f);  // past 3 s after the hiding
    EXPECT_EQ(Shown(0), c.kept) << c.back_after;
    if (!c.kept) {
      // Stricter than a false Shown, which a single missing mesh would satisfy: both renderers
      // must be off and both meshes gone.
      EXPECT_TRUE(Cleared(0));
      EXPECT_EQ(lod->isMeshrendererActive, (std::vector<bool>{false, false}));
    }
  }
}

TEST_F(LodMeshes, NewLevelArraysApplyAtOnceAndEqualOnesChangeNothing) {
  DeclareLevelMeshes(0, 1);
  DeclareLevelMeshes(1, 1);
  LodObjectSkinnedMeshCustom* lod = AddActiveLodObject(100);  // level 1
  ASSERT_TRUE(FramesUntil([&] { return Shown(1); }));
  std::vector<LodStructureMeshString> same = lod->lods;
  // Forced off in the copy, so that the check below can tell whether SetLods merely carries the
  // caller's flag over.
  same[0].isVisible = false;
  // Hands the object its own array. Equal levels must not start a load, and no frame runs before
  // the flag is read.
  lod->SetLods(lod->lods);
  EXPECT_FALSE(lod->loading_resources);
  same[0].distance = 200;  // level 0 now reaches 100 m
  lod->SetLods(same);
  EXPECT_TRUE(lod->lods[0].isVisible);
  // Chosen inside SetLods, as no frame has run since: the distance of 100 was past the old limit
  // of 60 but is below 200.
  EXPECT_EQ(lod->current_level(), 0) << "chosen again from the last distance";
  ASSERT_TRUE(FramesUntil([&] { return Shown(0); }));
  EXPECT_TRUE(Cleared(1));
}

}  // namespace
}  // namespace game::test
