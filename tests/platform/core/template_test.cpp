// Templates: the factory builds the tree, Awake sees all of it, Start sees values set after spawning.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::test {
namespace {

struct Hitch : Component {};

struct Trailer : Component {
  float load = 0;             // tuning value the factory sets
  float fill_at_start = -1;   // what Start saw
  bool awake_saw_hitch = false;
  Vector3 position_at_awake;
  void Awake() override {
    awake_saw_hitch = GetComponentInChildren<Hitch>() != nullptr;
    position_at_awake = transform().position();
  }
  void Start() override { fill_at_start = load; }
};

SceneObject* BuildTrailer(Scene& scene) {
  SceneObject* root = scene.CreateObject("Trailer");
  root->SetTag("Implement");
  root->AddComponent<Trailer>()->load = 5;
  scene.CreateObject("Hitch", &root->transform())->AddComponent<Hitch>();
  return root;
}

TEST(TemplateTest, InstantiateBuildsPlacesAndWakesTheTree) {
  Engine engine;
  ASSERT_TRUE(engine.templates().Register("Implements/Test_Trailer", BuildTrailer));
  SceneObject* t = engine.scene().Instantiate("Implements/Test_Trailer", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(t, nullptr);
  Trailer* trailer = t->GetComponent<Trailer>();
  EXPECT_TRUE(trailer->awake_saw_hitch) << "Awake runs after the whole tree is built";
  EXPECT_TRUE(Vector3::ApproxEqual(trailer->position_at_awake, {1, 2, 3})) << "and after it is placed";
  EXPECT_TRUE(Vector3::ApproxEqual(t->transform().forward(), {1, 0, 0}, 1e-4f));
  trailer->load = 42;  // set right after spawning
  engine.Step(0.02f);
  EXPECT_EQ(trailer->fill_at_start, 42);
  EXPECT_EQ(engine.scene().FindWithTag("Implement"), t);
}

TEST(TemplateTest, UnknownOrFailingTemplatesSpawnNothing) {
  log::CaptureSink capture;
  Engine engine;
  EXPECT_EQ(engine.scene().Instantiate("Vehicles/Missing", {}, {}), nullptr);
  EXPECT_TRUE(capture.Contains("Unknown template \"Vehicles/Missing\""));

  engine.templates().Register("Broken", [](Scene& scene) -> SceneObject* {
    scene.CreateObject("Half")->AddComponent<Trailer>();
    throw std::runtime_error("mass must be positive");
  });
  EXPECT_EQ(engine.scene().Instantiate("Broken", {}, {}), nullptr);
  EXPECT_TRUE(capture.Contains("Template \"Broken\" failed: mass must be positive"));
  EXPECT_EQ(engine.scene().object_count(), 0u) << "what the failed factory built is taken back";

  // A factory may destroy part of what it built; the rest wakes normally.
  engine.templates().Register("Trimmed", [](Scene& scene) {
    SceneObject* root = BuildTrailer(scene);
    scene.DestroyImmediate(scene.CreateObject("Scrap", &root->transform()));
    return root;
  });
  SceneObject* trimmed = engine.scene().Instantiate("Trimmed", {}, {});
  ASSERT_NE(trimmed, nullptr);
  EXPECT_TRUE(trimmed->GetComponent<Trailer>()->awake_saw_hitch);
  EXPECT_EQ(trimmed->transform().child_count(), 1);
  engine.scene().DestroyImmediate(trimmed);

  EXPECT_FALSE(engine.templates().Register("Broken", BuildTrailer)) << "the first registration stays";
  EXPECT_EQ(engine.templates().Names(), (std::vector<std::string>{"Broken", "Trimmed"}));
}

}  // namespace
}  // namespace engine::test
