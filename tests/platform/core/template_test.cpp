// Templates: the factory builds the tree, Awake sees all of it, Start sees values set after spawning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::test {
namespace {

// An empty marker. BuildTrailer puts it on the child object, so Trailer::Awake has something below
// itself to look for.
struct Hitch : Component {};

// Keeps what Awake and Start could see at the moment they ran, so a test can check the order of
// the hooks afterwards.
struct Trailer : Component {
  float load = 0;             // tuning value the factory sets
  // The tests here use loads of 0, 5 and 42, so -1 shows that Start has not run.
  float fill_at_start = -1;   // what Start saw
  bool awake_saw_hitch = false;
  Vector3 position_at_awake;
  void Awake() override {
    // True only if the child and its Hitch already exist when Awake runs.
    awake_saw_hitch = GetComponentInChildren<Hitch>() != nullptr;
    position_at_awake = transform().position();
  }
  void Start() override { fill_at_start = load; }
};

// The factory most tests share: a tagged root with a Trailer and one child with a Hitch. The
// Trailer is added before the child exists, so an Awake run straight from AddComponent would miss
// the Hitch and the tests would notice.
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
  // The turn of 90 degrees about y takes forward from +z to +x, which is the direction checked
  // below.
  SceneObject* t = engine.scene().Instantiate("Implements/Test_Trailer", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(t, nullptr);
  Trailer* trailer = t->GetComponent<Trailer>();
  EXPECT_TRUE(trailer->awake_saw_hitch) << "Awake runs after the whole tree is built";
  EXPECT_TRUE(Vector3::ApproxEqual(trailer->position_at_awake, {1, 2, 3})) << "and after it is placed";
  EXPECT_TRUE(Vector3::ApproxEqual(t->transform().forward(), {1, 0, 0}, 1e-4f));
  trailer->load = 42;  // set right after spawning
  // Start runs in this step and not during Instantiate, so it copies the 42 written after spawning
  // and not the 5 from the factory.
  engine.Step(0.02f);
  EXPECT_EQ(trailer->fill_at_start, 42);
  EXPECT_EQ(engine.scene().FindWithTag("Implement"), t);
}

// Instantiate gives null both for a path nobody registered and for a factory that throws. In both
// cases the reason goes to the log.
TEST(TemplateTest, UnknownOrFailingTemplatesSpawnNothing) {
  log::CaptureSink capture;
  Engine engine;
  EXPECT_EQ(engine.scene().Instantiate("Vehicles/Missing", {}, {}), nullptr);
  EXPECT_TRUE(capture.Contains("Unknown template \"Vehicles/Missing\""));

  // The return type is spelled out because the body only throws. Without it the lambda would be
  // deduced to return void and would not fit a factory that returns a SceneObject pointer.
  engine.templates().Register("Broken", [](Scene& scene) -> SceneObject* {
    // Puts an object into the scene before the throw, so that there is something to take back. The
    // object count of 0 below depends on it.
    scene.CreateObject("Half")->AddComponent<Trailer>();
    throw std::runtime_error("mass must be positive");
  });
  EXPECT_EQ(engine.scene().Instantiate("Broken", {}, {}), nullptr);
  EXPECT_TRUE(capture.Contains("Template \"Broken\" failed: mass must be positive"));
  EXPECT_EQ(engine.scene().object_count(), 0u) << "what the failed factory built is taken back";

  // A factory may destroy part of what it built; the rest wakes normally.
  engine.templates().Register("Trimmed", [](Scene& scene) {
    SceneObject* root = BuildTrailer(scene);
    // Scrap is created under the root and gone again before the factory returns, so the child
    // count of 1 below is the Hitch alone.
    scene.DestroyImmediate(scene.CreateObject("Scrap", &root->transform()));
    return root;
  });
  SceneObject* trimmed = engine.scene().Instantiate("Trimmed", {}, {});
  ASSERT_NE(trimmed, nullptr);
  EXPECT_TRUE(trimmed->GetComponent<Trailer>()->awake_saw_hitch);
  EXPECT_EQ(trimmed->transform().child_count(), 1);
  engine.scene().DestroyImmediate(trimmed);

  // A path stays taken even when its factory throws. The refused call neither replaces the entry
  // nor adds a second one to Names().
  EXPECT_FALSE(engine.templates().Register("Broken", BuildTrailer)) << "the first registration stays";
  EXPECT_EQ(engine.templates().Names(), (std::vector<std::string>{"Broken", "Trimmed"}));
}

TEST(TemplateTest, FactsAreReadWithoutBuildingAndListedByKind) {
  Engine engine;
  // Counts factory runs. It must stay 0 through all the lookups and become 1 only with the
  // Instantiate at the end.
  int built = 0;
  auto factory = [&built](Scene& scene) {
    ++built;
    return BuildTrailer(scene);
  };
  ASSERT_TRUE(engine.templates().Register({.path = "Implements/Grain_Cart", .kind = "implement",
                                           .display_name = "Grain Cart", .price = 30000, .capacity = 10000,
                                           .mass = 5200, .factory = factory}));
  ASSERT_TRUE(engine.templates().Register({.path = "Vehicles/Tractor", .kind = "vehicle", .display_name = "Tractor",
                                           .price = 40000, .mass = 4500, .factory = factory}));
  // This overload takes just a path and a factory, so the kind, display name and price read back
  // as empty or 0.
  ASSERT_TRUE(engine.templates().Register("HVXA_Round_Bale_Hay", factory));

  const TemplateInfo* cart = engine.templates().Info("Implements/Grain_Cart");
  ASSERT_NE(cart, nullptr);
  EXPECT_EQ(cart->path, "Implements/Grain_Cart");
  EXPECT_EQ(cart->kind, "implement");
  EXPECT_EQ(cart->display_name, "Grain Cart");
  EXPECT_EQ(cart->price, 30000);
  EXPECT_EQ(cart->capacity, 10000);
  EXPECT_EQ(cart->mass, 5200);
  EXPECT_EQ(engine.templates().Info("Implements/Missing"), nullptr);
  const TemplateInfo* bale = engine.templates().Info("HVXA_Round_Bale_Hay");
  ASSERT_NE(bale, nullptr);
  EXPECT_TRUE(bale->kind.empty() && bale->display_name.empty() && bale->price == 0);

  // OfKind returns pointers to the infos; their paths are copied out so that a whole list can be
  // compared at once.
  auto paths = [&](std::string_view kind) {
    std::vector<std::string> out;
    for (const TemplateInfo* info : engine.templates().OfKind(kind)) out.push_back(info->path);
    return out;
  };
  EXPECT_EQ(paths("vehicle"), (std::vector<std::string>{"Vehicles/Tractor"}));
  // An empty kind selects every template, not just those without a kind. The list is in path
  // order: the bale was registered last but comes first.
  EXPECT_EQ(paths(""), (std::vector<std::string>{"HVXA_Round_Bale_Hay", "Implements/Grain_Cart", "Vehicles/Tractor"}));
  EXPECT_TRUE(paths("log").empty());
  EXPECT_EQ(built, 0) << "nothing is built to read the facts";

  ASSERT_NE(engine.scene().Instantiate("Implements/Grain_Cart", {}, {}), nullptr);
  EXPECT_EQ(built, 1) << "the registered factory is the one that builds";
}

// Each case starts from facts that would be accepted and spoils a single one, so the refusal can
// be traced to that fact.
TEST(TemplateTest, TemplatesWithImpossibleFactsAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(TemplateInfo&);
    const char* message;
  };
  const Case cases[] = {
      {"no path", [](TemplateInfo& t) { t.path.clear(); }, "needs a name and a factory"},
      {"no factory", [](TemplateInfo& t) { t.factory = nullptr; }, "needs a name and a factory"},
      {"negative price", [](TemplateInfo& t) { t.price = -1; }, "price"},
      {"negative capacity", [](TemplateInfo& t) { t.capacity = -1; }, "capacity"},
      {"negative mass", [](TemplateInfo& t) { t.mass = -1; }, "mass"},
      {"mass not a number", [](TemplateInfo& t) { t.mass = std::nanf(""); }, "mass"},
      {"infinite mass", [](TemplateInfo& t) { t.mass = std::numeric_limits<float>::infinity(); }, "mass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateInfo info{.path = "Implements/Wagon", .kind = "implement", .display_name = "Wagon", .price = 100,
                      .capacity = 10, .mass = 800, .factory = BuildTrailer};
    c.spoil(info);
    // A registry of its own for each case, so a path can't be refused as a duplicate and Names()
    // must be empty.
    TemplateRegistry templates;
    // A new sink for each case keeps a message from an earlier one, such as the first of the three
    // about mass, from satisfying the check.
    log::CaptureSink capture;
    EXPECT_FALSE(templates.Register(info));
    EXPECT_TRUE(templates.Names().empty());
    EXPECT_TRUE(capture.Contains(c.message));
  }
}

}  // namespace
}  // namespace engine::test
