/*
 * Checks what the farm's view puts in its draw list by building small scenes and reading the list
 * back. A recorder stands in for the renderer and must receive the view's upload first, because a
 * draw item names its mesh by the id handed out then. Items carry no link to their scene object,
 * so the tests recognise them by colour, by vertex count, or by where the mesh lands once moved by
 * the item's matrix. Most scene tests change one thing, rebuild the list and compare. The last
 * tests need no view: they check the scenery data and the ground's texel colours directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fields/field_texel.h"
#include "fields/ground_type.h"
#include "level/level_controller.h"
#include "mapdata/farm_map.h"
#include "mapdata/map_terrain.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader_globals.h"
#include "vehicles/vehicle_definition.h"
#include "vehicles/wheel.h"
#include "viewer/farm_view.h"
#include "platform/render/lod_object.h"
#include "ui/interface_controller.h"
#include "visibility/dynamic_oc.h"
#include "visibility/tree_look.h"
#include "world/farm_tree_groups.h"
#include "world/farm_woods.h"
#include "world/vehicle_templates.h"

namespace game {
namespace {

// Keeps what a view uploads, as a renderer would, with the renderer's ids (0 for nothing).
class RecordedResources final : public engine::RenderResources {
 public:
  // Slot 0 is filled with an empty mesh at the start, so the first real mesh gets id 1 and an id
  // is simply an index here. The textures below are numbered the same way.
  std::vector<engine::TriangleMesh> meshes{{}};
  std::vector<std::vector<engine::Color32>> textures{{}};

  engine::MeshId AddMesh(const engine::TriangleMesh& mesh) override {
    // An empty mesh takes no slot and gets the id for nothing, so the ids of later meshes do not
    // shift.
    if (mesh.indices.empty()) return 0;
    meshes.push_back(mesh);
    return static_cast<engine::MeshId>(meshes.size() - 1);
  }
  engine::TextureId AddTexture(int width, int height, std::span<const engine::Color32> texels) override {
    // The width is widened before the multiplication, so the product is not computed in int. A
    // texel count that does not fit the stated size is refused and nothing is stored.
    if (texels.size() != static_cast<std::size_t>(width) * height) return engine::kNoTexture;
    textures.emplace_back(texels.begin(), texels.end());
    return static_cast<engine::TextureId>(textures.size() - 1);
  }
  // An update may replace texels but not resize: the count must equal that of the stored texture.
  // The width and height passed in are not looked at. An unknown id or the id for nothing gives
  // false and changes nothing.
  bool UpdateTexture(engine::TextureId id, int, int, std::span<const engine::Color32> texels) override {
    if (id == engine::kNoTexture || id >= textures.size() || texels.size() != textures[id].size()) return false;
    textures[id].assign(texels.begin(), texels.end());
    return true;
  }
};

// Where the items' unit shapes end up in the world: the extent of the item's mesh moved by its matrix.
struct Placed {
  // The extent starts inside out, so the first vertex sets both ends. A mesh without vertices
  // keeps these values, and its centre then comes out as the origin.
  engine::Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  engine::Vector3 centre() const { return (min + max) * 0.5f; }
};

// The extent lies along the world's axes, so a turned shape measures larger than its own size.
// Moving the vertices, not just reading the matrix, lets unit shapes and merged meshes be measured
// alike. An id that was not uploaded makes at() throw, which fails the test.
Placed Place(const RecordedResources& r, const engine::DrawItem& item) {
  Placed p;
  for (const engine::MeshVertex& v : r.meshes.at(item.mesh).vertices) {
    const engine::Vector3 w = item.model.MultiplyPoint3x4(v.position);
    p.min = {std::min(p.min.x, w.x), std::min(p.min.y, w.y), std::min(p.min.z, w.z)};
    p.max = {std::max(p.max.x, w.x), std::max(p.max.y, w.y), std::max(p.max.z, w.z)};
  }
  return p;
}

// Compares by straight-line distance, so it serves for sizes as well as for points. The tolerance
// itself counts as too far.
bool Near(const engine::Vector3& a, const engine::Vector3& b, float tolerance = 1e-3f) {
  return (a - b).Magnitude() < tolerance;
}

class FarmViewTest : public ::testing::Test {
 protected:
  // Runs before each test's body, so the mesh ids in a list built there can be looked up in
  // resources_.
  void SetUp() override { view_.Upload(resources_); }

  // The object keeps its own scale, so the collider's size is the size expected in the world. The
  // object is returned so that a test can add a material, make it a trigger or switch it off.
  engine::SceneObject* AddBox(const std::string& name, engine::Vector3 at, engine::Vector3 size) {
    engine::SceneObject* o = engine_.scene().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
  }

  // The items whose shape is centred at `centre`.
  std::vector<engine::DrawItem> ItemsAt(const engine::DrawList& list, engine::Vector3 centre) const {
    // Gathers all matches instead of stopping at the first, so a check for a count of one also
    // fails when a shape is drawn twice.
    std::vector<engine::DrawItem> found;
    for (const engine::DrawItem& item : list.items)
      if (Near(Place(resources_, item).centre(), centre)) found.push_back(item);
    return found;
  }

  engine::Engine engine_;
  RecordedResources resources_;
  // The scenery is left empty so that a map's trees and buildings do not mix with the objects a
  // test places and counts.
  FarmView view_{FarmScenery{}};
  engine::DrawList list_;
};

TEST_F(FarmViewTest, SolidShapesAreDrawnWithTheirSizeAndColour) {
  // The boxes stand 10 apart along x, far beyond the tolerance of ItemsAt, so a position picks out
  // one object. The crate has a different size on each axis, which would expose swapped axes.
  engine::SceneObject* coloured = AddBox("Crate", {10, 1, 10}, {2, 1, 4});
  auto* renderer = coloured->AddComponent<engine::MeshRenderer>();
  renderer->materials.push_back(std::make_shared<engine::Material>("Paint"));
  renderer->material()->SetColor(kColorProperty, {0.1f, 0.2f, 0.9f});
  AddBox("Plain", {20, 1, 10}, {1, 1, 1});
  AddBox("Gate", {30, 1, 10}, {1, 1, 1})->GetComponent<engine::BoxCollider>()->SetTrigger(true);
  AddBox("Gone", {40, 1, 10}, {1, 1, 1})->SetActive(false);
  engine::SceneObject* ball = engine_.scene().CreateObject("Ball");
  ball->transform().SetPosition({50, 3, 10});
  // The largest axis, 2, scales the radius of 0.5 to 1, so the ball is 2 across in height and in
  // width. Scaling axis by axis would give a width of 1.
  ball->transform().SetLocalScale({1, 2, 1});
  ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);

  view_.BuildDrawList(engine_, 1600, 900, list_);

  const auto crate = ItemsAt(list_, {10, 1, 10});
  // Stops the test here on a wrong count, because the next line reads the first element.
  ASSERT_EQ(crate.size(), 1u);
  const Placed p = Place(resources_, crate[0]);
  EXPECT_TRUE(Near(p.max - p.min, {2, 1, 4})) << "the collider's size";
  EXPECT_EQ(crate[0].color, engine::Color(0.1f, 0.2f, 0.9f)) << "the material's colour";
  const auto plain = ItemsAt(list_, {20, 1, 10});
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].color, kUncolouredShape);
  EXPECT_TRUE(ItemsAt(list_, {30, 1, 10}).empty()) << "a trigger is not a solid";
  EXPECT_TRUE(ItemsAt(list_, {40, 1, 10}).empty()) << "an inactive object is not drawn";
  const auto balls = ItemsAt(list_, {50, 3, 10});
  ASSERT_EQ(balls.size(), 1u);
  const Placed b = Place(resources_, balls[0]);
  EXPECT_NEAR(b.max.y - b.min.y, 2, 1e-3f) << "radius scaled by the largest axis, as the collider";
  EXPECT_NEAR(b.max.x - b.min.x, 2, 1e-3f);
}

TEST_F(FarmViewTest, MachinesShowTheirBodyAndWheelsNotTheWheelsColliders) {
  const VehicleTemplate& machine = VehicleTemplates().front();
  engine::SceneObject* root = BuildVehicle(engine_.scene(), machine.definition);
  ASSERT_NE(root, nullptr);
  // The root is moved after the machine is built, so the wheels are looked for where their rims
  // are now and not at fixed coordinates.
  root->transform().SetPosition({100, 5, 100});
  engine_.Step(0.02f);  // the wheels and springs make their hard colliders as they start
  // Without capsules in the scene, finding none in the draw list would prove nothing.
  ASSERT_GT(engine_.scene().FindObjectsOfType<engine::CapsuleCollider>().size(), 0u);
  view_.BuildDrawList(engine_, 800, 800, list_);

  const auto wheels = engine_.scene().FindObjectsOfType<Wheel>();
  ASSERT_FALSE(wheels.empty());
  // Items are sorted by colour into tyres, rims and the rest. Rims are passed over, so the rest
  // should be the body alone.
  int tyres = 0, others = 0;
  for (const engine::DrawItem& item : list_.items) {
    const Placed p = Place(resources_, item);
    if (item.color == kTyreColor) {
      ++tyres;
      // Centred on one of the wheels' rims, as tall as its tyre.
      bool on_a_wheel = false;
      for (const Wheel* w : wheels)
        on_a_wheel = on_a_wheel || (Near(p.centre(), w->rim->position(), 1e-2f) &&
                                    std::abs(p.max.y - p.min.y - 2 * w->tireRadius) < 1e-2f);
      EXPECT_TRUE(on_a_wheel) << "a tyre at (" << p.centre().x << ", " << p.centre().y << ", " << p.centre().z << ")";
    } else if (item.color != kRimColor) {
      ++others;
      // This machine is built straight from its definition and shows the colour for unpainted
      // vehicles. The next test goes through the registered template and finds paint.
      EXPECT_EQ(item.color, kUncolouredVehicle);
    }
  }
  // The checks inside the loop pass when there are no tyres at all, so the number is compared as
  // well.
  EXPECT_EQ(tyres, static_cast<int>(wheels.size()));
  EXPECT_EQ(others, 1) << "the body's box alone: the wheels' spheres and springs' capsules are not drawn";
}

// A machine from its template carries its paint and the occlusion and level-of-detail decisions.
TEST_F(FarmViewTest, MachinesFollowTheirPaintAndVisibilityDecisions) {
  // Registration has to come first, since Instantiate finds the machine by its template path.
  RegisterVehicleTemplates(engine_);
  const std::string& path = VehicleTemplates().front().path;
  engine::SceneObject* root = engine_.scene().Instantiate(path, {100, 5, 100}, engine::Quaternion::Identity());
  ASSERT_NE(root, nullptr);
  auto* occlusion = root->GetComponent<DynamicOC>();
  auto* lod = root->GetComponent<engine::LodObject>();
  ASSERT_NE(occlusion, nullptr);
  ASSERT_NE(lod, nullptr);
  const engine::Renderer* painted = root->GetComponentInChildren<engine::Renderer>(true);
  ASSERT_NE(painted, nullptr);
  // The expected colour is read from the machine's own material, so the test holds whatever paint
  // the first template has.
  const engine::Color paint = painted->material()->GetColor(kColorProperty);

  // What one drawn list shows of the machine. The vertex count is that of the last tyre met, which
  // is enough to compare the detail of two frames.
  struct Frame {
    int tyres = 0;
    std::size_t tyre_vertices = 0;
    int painted = 0;
  };
  // Rebuilds the list on each call and counts from zero, so a result reflects the components'
  // state at that moment.
  const auto frame = [&] {
    view_.BuildDrawList(engine_, 800, 800, list_);
    Frame f;
    for (const engine::DrawItem& item : list_.items) {
      if (item.color == kTyreColor) {
        ++f.tyres;
        f.tyre_vertices = resources_.meshes.at(item.mesh).vertices.size();
      }
      if (item.color == paint) ++f.painted;
    }
    return f;
  };
  // Taken before the test touches either component. The later frames are judged against it.
  const Frame near = frame();
  EXPECT_GT(near.tyres, 0);
  EXPECT_EQ(near.painted, 1) << "the body in the machine's paint";

  lod->SetCurrentLevel(1);
  const Frame far = frame();
  // The same number of tyres with fewer vertices shows that the level swaps the mesh and does not
  // drop wheels.
  EXPECT_EQ(far.tyres, near.tyres);
  EXPECT_LT(far.tyre_vertices, near.tyre_vertices) << "plainer wheels past the nearest level";

  occlusion->currently_showing = false;
  EXPECT_EQ(frame().tyres + frame().painted, 0) << "hidden behind the ground";
  // The machine has to be showing again before the level is tested. If it stayed hidden, the last
  // check would pass for the wrong reason.
  occlusion->currently_showing = true;
  lod->SetCurrentLevel(engine::LodObject::kNoLevel);
  EXPECT_EQ(frame().tyres + frame().painted, 0) << "told no level";
}

TEST_F(FarmViewTest, TheMainCameraAndTheClockSetTheView) {
  engine::SceneObject* eye = engine_.scene().CreateObject("Eye");
  eye->SetTag(std::string(engine::kMainCameraTag));
  eye->transform().SetPosition({5, 2, 5});
  // A yaw of 90 degrees turns the view from +z to +x, so the box 20 units further along x lies on
  // the camera's axis.
  eye->transform().SetEulerAngles({0, 90, 0});  // east
  eye->AddComponent<engine::Camera>();
  // The snow level goes in through the engine's shader globals and is read back below from the
  // list's light.
  engine::ShaderGlobals::Of(engine_).SetFloat(kSnowLevelProperty, 0.7f);
  AddBox("Ahead", {25, 2, 5}, {1, 1, 1});

  view_.BuildDrawList(engine_, 800, 800, list_);
  EXPECT_TRUE(Near(list_.eye, {5, 2, 5}));
  EXPECT_FLOAT_EQ(list_.light.snow, 0.7f);
  const auto ahead = ItemsAt(list_, {25, 2, 5});
  ASSERT_EQ(ahead.size(), 1u);
  // The view matrix applies first and the projection second, so the product has to be in this
  // order. A point on the camera's axis lands at x = y = 0 for any field of view, so the test does
  // not depend on the lens.
  const engine::Vector3 ndc = (list_.projection * list_.view).MultiplyPoint({25, 2, 5});
  EXPECT_NEAR(ndc.x, 0, 1e-4f);
  EXPECT_NEAR(ndc.y, 0, 1e-4f);
}

TEST_F(FarmViewTest, TheMessageListIsWrittenOverThePicture) {
  auto* ui = engine_.scene().CreateObject("InterfaceController")->AddComponent<InterfaceController>();
  view_.BuildDrawList(engine_, 1280, 720, list_);
  EXPECT_TRUE(list_.overlay.empty()) << "no messages, no panel";

  ui->MessagePanelText = "FIELD 3\nSOLD";
  view_.BuildDrawList(engine_, 1280, 720, list_);
  // At least one rectangle must follow the panel, or the loop below would check no letters.
  ASSERT_GT(list_.overlay.size(), 1u);
  // A copy, not a reference: the list is rebuilt further down, and this height is still needed for
  // the comparison at the end.
  const engine::ScreenRect panel = list_.overlay.front();
  EXPECT_EQ(panel.color, kMessagePanelColor);
  // Entry 0 is the panel itself, so the letters start at 1.
  for (std::size_t i = 1; i < list_.overlay.size(); ++i) {
    const engine::ScreenRect& r = list_.overlay[i];
    EXPECT_EQ(r.color, kMessageTextColor);
    // Every letter inside the panel, and the panel inside the picture.
    EXPECT_GE(r.x, panel.x);
    EXPECT_GE(r.y, panel.y);
    EXPECT_LE(r.x + r.width, panel.x + panel.width);
    EXPECT_LE(r.y + r.height, panel.y + panel.height);
  }
  EXPECT_LT(panel.x + panel.width, 1280);
  // Two lines: the panel is taller than one line's panel.
  ui->MessagePanelText = "FIELD 3";
  view_.BuildDrawList(engine_, 1280, 720, list_);
  EXPECT_LT(list_.overlay.front().height, panel.height);
}

// The woods as the game scene holds them: a felled tree leaves the picture, and one loaded back
// standing returns to it.
TEST(FarmViewWoods, AFelledTreeIsGoneAndOneStandingAgainIsBack) {
  engine::Engine engine;
  engine::Scene& scene = engine.scene();
  engine::SceneObject* lo = scene.CreateObject("LevelController");
  lo->SetTag(kLevelControllerTag);
  // AddFarmWoods takes this controller, so it is made first. The test later gets its trees from it
  // by woods and index.
  auto* level = lo->AddComponent<LevelController>();
  AddFarmWoods(scene, *level);
  RecordedResources resources;
  FarmView view(BuildFarmScenery(TheFarmMap()));
  view.Upload(resources);
  // The vertex counts of one trunk and one crown are the measure for telling merged items from
  // single ones and for counting the trees in them.
  const std::size_t trunk_vertices = TreeTrunkMesh().vertices.size();
  const std::size_t crown_vertices = TreeCrownMesh().vertices.size();

  struct Drawn {
    std::size_t trunks = 0, crowns = 0, one_by_one = 0, other_shapes = 0;
    std::vector<engine::Vector3> single_trunks;  // centres of the trunks drawn one by one
  };
  // Draws the scene as it stands and tallies the list by colour. A fresh list and tally are used
  // on each call, so calls can be compared.
  const auto draw = [&] {
    engine::DrawList list;
    view.BuildDrawList(engine, 640, 480, list);
    Drawn d;
    for (const engine::DrawItem& item : list.items) {
      const std::size_t vertices = resources.meshes.at(item.mesh).vertices.size();
      if (item.color == kTrunkColor) {
        // A merged item of k trunks has k times the vertices of one, so the division gives k. A
        // single trunk gives 1 and also has its centre recorded.
        d.trunks += vertices / trunk_vertices;
        if (vertices == trunk_vertices) d.single_trunks.push_back(Place(resources, item).centre());
      } else if (item.color == kCrownColor) {
        d.crowns += vertices / crown_vertices;
        d.one_by_one += vertices == crown_vertices ? 1 : 0;
      } else if (item.color == kUncolouredShape) {
        ++d.other_shapes;
      }
    }
    return d;
  };

  // The picture with no tree felled, which the cases below compare with and must return to.
  const Drawn standing = draw();
  ASSERT_EQ(standing.trunks, view.scenery().trees.size()) << "every tree of the map is drawn";
  EXPECT_EQ(standing.crowns, standing.trunks);
  EXPECT_EQ(standing.one_by_one, 0u) << "standing woods are drawn merged";
  EXPECT_EQ(standing.other_shapes, 0u) << "the trunks' colliders are drawn as their trees, not again";

  struct Case {
    int woods, index;
  };
  // The chosen trees must lie in full runs, because the count of single trees expected below is
  // kTrees - 1. Keep to that when adding a case.
  for (const Case& c : {Case{1, 0}, Case{1, 40}, Case{2, 7}}) {
    SCOPED_TRACE(testing::Message() << "woods " << c.woods << " tree " << c.index);
    engine::Transform* tree = level->WoodsTree(c.woods, c.index);
    ASSERT_NE(tree, nullptr);
    const float scale = tree->local_scale().x;
    // The middle of the trunk is 1.5 above its foot at scale 1. At scale 1.2, for example, it is
    // 1.8 up. This is the point that Place gives as the centre of a trunk drawn alone.
    const engine::Vector3 trunk_centre = tree->position() + engine::Vector3(0, 1.5f * scale, 0);
    tree->object().SetActive(false);  // as the chainsaw fells it
    const Drawn felled = draw();
    // One tree fewer in total: splitting the run must not lose or double its other trees.
    EXPECT_EQ(felled.trunks, standing.trunks - 1);
    EXPECT_EQ(felled.crowns, standing.crowns - 1);
    EXPECT_EQ(felled.one_by_one, static_cast<std::size_t>(WoodsChunk::kTrees - 1))
        << "the felled tree's run is drawn tree by tree";
    for (const engine::Vector3& p : felled.single_trunks)
      EXPECT_GT(engine::Vector3::Distance(p, trunk_centre), 0.5f) << "no trunk where the tree was felled";
    // Also puts the scene back for the next case, whose counts are again compared with the full
    // woods.
    tree->object().SetActive(true);  // as a woods file that holds it standing loads it back
    const Drawn again = draw();
    EXPECT_EQ(again.trunks, standing.trunks);
    EXPECT_EQ(again.one_by_one, 0u);
  }
}

// The tree groups are drawn tree by tree where the game's trees stand, only while shown.
TEST(FarmViewTreeGroups, AGroupIsDrawnOnlyWhileTheCameraIsInsideItsVolume) {
  engine::Engine engine;
  engine::Scene& scene = engine.scene();
  engine::SceneObject* cam = scene.CreateObject("Camera");
  cam->SetTag(std::string(engine::kMainCameraTag));
  cam->AddComponent<engine::Camera>();
  AddFarmTreeGroups(scene);
  RecordedResources resources;
  FarmView view(BuildFarmScenery(TheFarmMap()));
  // The view holds the whole map's scenery here as well. Its woods are drawn merged, which is what
  // lets the vertex count below single out the groups' trees.
  view.Upload(resources);
  const std::size_t trunk_vertices = TreeTrunkMesh().vertices.size();
  // The trunks drawn one by one: no woods tree is felled, so these are the groups' trees.
  const auto single_trunks = [&] {
    engine::DrawList list;
    view.BuildDrawList(engine, 640, 480, list);
    std::vector<engine::Vector3> at;
    for (const engine::DrawItem& item : list.items)
      if (item.color == kTrunkColor && resources.meshes.at(item.mesh).vertices.size() == trunk_vertices)
        at.push_back(Place(resources, item).centre());
    return at;
  };
  // The belt is found by its group's name. These are pointers into the scene, so the trees must
  // stay in it for the rest of the test.
  std::vector<const engine::Transform*> far_trees;
  for (const TreeLook* look : scene.FindObjectsOfType<TreeLook>())
    for (const auto& group : look->tree_children)
      if (group && group->name() == "valley road belt far east")
        for (const engine::Transform* t : group->transform().children()) far_trees.push_back(t);
  // A renamed or missing group would leave nothing to look for, and the loop over the trees would
  // pass without checking.
  ASSERT_FALSE(far_trees.empty());

  struct Case {
    const char* where;
    engine::Vector3 camera;
    bool far_drawn;
  } cases[] = {{"over the far east belt", {900, 80, 600}, true}, {"at the map's south-west corner", {10, 30, 10}, false}};
  // The order matters: the belt is first shown and then has to disappear again after the camera
  // has left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    cam->transform().SetPosition(c.camera);
    // The step comes between moving the camera and drawing, so the scene can react to the new
    // position before the list is built.
    engine.Step(0.02f);
    const std::vector<engine::Vector3> drawn = single_trunks();
    for (const engine::Transform* tree : far_trees) {
      const float scale = tree->local_scale().x;
      const engine::Vector3 trunk = tree->position() + engine::Vector3(0, 1.5f * scale, 0);
      const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const engine::Vector3& p) { return Near(p, trunk, 0.05f); });
      // Compared with the expected value in both directions: a tree missing near the belt fails,
      // and so does one still drawn from the far corner.
      EXPECT_EQ(found, c.far_drawn) << tree->object().name();
    }
    if (!c.far_drawn) {
      EXPECT_TRUE(drawn.empty()) << "no group reaches that corner";
    }
  }
}

TEST(FarmScenery, FieldTexelsShowOnFieldCellsOnly) {
  FarmScenery s;
  const std::size_t cells = static_cast<std::size_t>(kTileCells) * kTileCells;
  s.ground_types[2].assign(cells, static_cast<std::uint8_t>(GroundType::Grass));
  // A single field cell in a tile of grass. Its neighbours 6 and 8 show whether field colour
  // spills over the edge.
  s.ground_types[2][7] = static_cast<std::uint8_t>(GroundType::Field);
  s.ground_texels[2].assign(cells, GroundColor(static_cast<std::uint8_t>(GroundType::Grass)));
  // The field colour fills the whole texture, the grass cells included, so it is the ground type
  // and not the texture that must keep it off them.
  const std::vector<engine::Color32> field(cells, engine::Color32(200, 10, 20, 3));  // alpha: the row angle
  // Shared by the cases on purpose of order: the field case writes cell 7 first, so the two after
  // it must overwrite that colour with the ground's own.
  std::vector<engine::Color32> out;
  struct Case {
    const char* name;
    std::span<const engine::Color32> field;
    engine::Color32 cell7;
  };
  const Case cases[] = {
      {"a field texture", field, FieldGroundColor(field[7])},
      {"a texture of another size", std::span(field).first(100), s.ground_texels[2][7]},
      {"none yet", {}, s.ground_texels[2][7]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComposeTileTexels(s, 2, c.field, out);
    ASSERT_EQ(out.size(), cells);
    EXPECT_EQ(out[7], c.cell7);
    EXPECT_EQ(out[6], s.ground_texels[2][6]);
    EXPECT_EQ(out[8], s.ground_texels[2][8]);
  }
}

// The field's ground as its cells stand: soil brown, crops greening as they grow, grass green, ripe
// and harvested cells straw yellow, each brighter or darker with the texel's brightness.
TEST(FarmScenery, FieldTexelsReadAsTheirCrops) {
  enum class Look { soil, green, straw };
  struct Case {
    const char* name;
    TexelCell cell;
    Look look;
  };
  const Case cases[] = {
      {"bare soil", {CropType::none, 0, 0}, Look::soil},
      {"corn sprouting", {CropType::corn, 1, 50}, Look::green},
      {"wheat half grown", {CropType::wheat, 3, 500}, Look::green},
      {"barley ripe", {CropType::barley, 6, texel_rules::kRipe}, Look::straw},
      {"harvested", {CropType::harvested, 0, 0}, Look::straw},
      {"grass grown", {CropType::grass, 2, 300}, Look::green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same cell is coloured at full and at half brightness, so a difference between the two
    // comes from the brightness alone.
    const engine::Color32 bright = FieldGroundColor(FieldTexel(c.cell, 1, 1));
    const engine::Color32 dim = FieldGroundColor(FieldTexel(c.cell, 0.5f, 1));
    EXPECT_EQ(bright.a, 255);
    // The channels are added as int, so a sum such as 3 * 255 = 765 does not wrap.
    EXPECT_GT(bright.r + bright.g + bright.b, dim.r + dim.g + dim.b) << "the brightness noise shows";
    // The look is judged by the order of the channels, not by exact colours. Straw has the same
    // order as soil, red over green over blue, and must also have green above one and a half times
    // blue: with a blue of 80, more than 120.
    switch (c.look) {
      case Look::soil: EXPECT_TRUE(bright.r > bright.g && bright.g > bright.b); break;
      case Look::green: EXPECT_TRUE(bright.g > bright.r && bright.g > bright.b); break;
      case Look::straw: EXPECT_TRUE(bright.r > bright.g && bright.g > 1.5 * bright.b); break;
    }
  }
  // Growing moves a crop from a sprout's olive towards full green.
  const engine::Color32 sprout = FieldGroundColor(FieldTexel({CropType::corn, 1, 10}, 1, 1));
  const engine::Color32 grown = FieldGroundColor(FieldTexel({CropType::corn, 5, 900}, 1, 1));
  // More red than blue is what makes the sprout olive and not a plain green.
  EXPECT_GT(sprout.r - sprout.b, 0);
  EXPECT_NE(sprout, grown);
}

TEST(FarmScenery, StandsOnTheMapsGround) {
  const FarmMap& map = TheFarmMap();
  const FarmScenery s = BuildFarmScenery(map);
  for (int n = 0; n < kMapTiles; ++n)
    for (std::size_t i = 0; i < s.terrain[n].vertices.size(); i += 97) {
      // The loop takes one vertex in 97 of each tile. The height is compared at the vertex's own x
      // and z, so the mesh must lie in map coordinates, not in the tile's.
      const engine::Vector3 p = s.terrain[n].vertices[i].position;
      ASSERT_NEAR(p.y, TerrainHeight(map, p.x, p.z), 1e-3) << "tile " << n;
    }
  ASSERT_FALSE(s.trees.empty());
  for (const TreeInstance& t : s.trees) {
    const int tile = TileAt(t.x, t.z);
    // Checked before the tile number is used, since a tree outside the map would otherwise index
    // the arrays with a negative number.
    ASSERT_GE(tile, 0);
    const engine::Vector2 o = TileMapOffset(tile);
    // Cells are stored row by row along z. The tile's offset is a 2D vector whose y holds the z,
    // and the casts drop the fraction: a tree 3.7 in z and 5.2 in x from the offset stands in cell
    // 3 * kTileCells + 5.
    const std::size_t cell = static_cast<std::size_t>(t.z - o.y) * kTileCells + static_cast<std::size_t>(t.x - o.x);
    ASSERT_EQ(s.ground_types[tile][cell], static_cast<std::uint8_t>(GroundType::Woods)) << t.x << ", " << t.z;
  }
  // The loop reads both lists with one index, so their sizes must agree first. It also relies on
  // the buildings keeping the map's order.
  ASSERT_EQ(s.buildings.size(), map.buildings.size());
  for (std::size_t i = 0; i < s.buildings.size(); ++i) {
    const MapRect& r = map.buildings[i].footprint;
    const engine::Matrix4x4& m = s.buildings[i].model;
    // Two opposite corners of the unit cube centred on the origin. The matrix may swap which is
    // lower along x or z, and the footprint may name its edges either way round, so the
    // comparisons take the min and max of both.
    const engine::Vector3 low = m.MultiplyPoint3x4({-0.5f, -0.5f, -0.5f}), high = m.MultiplyPoint3x4({0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(std::min(low.x, high.x), std::min(r.x0, r.x1), 1e-3);
    EXPECT_NEAR(std::max(low.z, high.z), std::max(r.z0, r.z1), 1e-3);
    // No corner floats: the floor is at or under the ground at each one.
    for (double x : {r.x0, r.x1})
      for (double z : {r.z0, r.z1}) EXPECT_LE(low.y, TerrainHeight(map, x, z) + 1e-3) << map.buildings[i].name;
    // Measured from the floor, so any part of the building sunk below the ground counts too.
    EXPECT_GT(high.y - low.y, 3);
  }
}

}  // namespace
}  // namespace game
