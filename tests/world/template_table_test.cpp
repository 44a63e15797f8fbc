// The game's template table: every entry is registered with sane facts, and what a factory
// builds agrees with the facts read without building it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "level/template_kind.h"
#include "vehicles/vehicle_parent.h"
#include "world/starting_fleet_templates.h"
#include "world/templates.h"
#include "save/gift_vehicle.h"
#include "world/vehicle_templates.h"

namespace game::test {
namespace {

using engine::TemplateInfo;

// Walks the table and looks up each path in the registry, so an entry that was refused or
// registered with other facts is reported under its own path.
TEST(TemplateTableTest, EveryMachineOfTheTableIsRegisteredWithItsFacts) {
  engine::Engine engine;
  RegisterTemplates(engine);
  std::set<std::string> paths;
  for (const VehicleTemplate& machine : VehicleTemplates()) {
    SCOPED_TRACE(machine.path);
    // The set's insert reports false for a path it already holds.
    EXPECT_TRUE(paths.insert(machine.path).second) << "two machines share the path";
    EXPECT_EQ(machine.definition.name, machine.path) << "the builder's messages would name another template";
    const TemplateInfo* info = engine.templates().Info(machine.path);
    ASSERT_NE(info, nullptr) << "refused at registration";
    EXPECT_EQ(info->kind, template_kind::kVehicle);
    EXPECT_EQ(info->display_name, machine.display_name);
    EXPECT_EQ(info->price, machine.price);
    EXPECT_EQ(info->capacity, machine.capacity);
    EXPECT_EQ(info->mass, machine.definition.mass);
  }
  // Beside the table, only the gift machine, which is not on sale, and the starting fleet's.
  std::size_t fleet = 0;
  // Fleet templates include implements too; only the vehicles among them belong in the count
  // below.
  for (const FleetTemplate& t : FleetTemplates()) fleet += t.path.starts_with("Vehicles/") ? 1 : 0;
  // The total catches what the loop cannot: a vehicle registered from some other source makes the
  // left side larger.
  EXPECT_EQ(engine.templates().OfKind(template_kind::kVehicle).size(), VehicleTemplates().size() + 1 + fleet);
  const TemplateInfo* gift = engine.templates().Info(kGiftVehiclePath);
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->kind, template_kind::kVehicle);
  EXPECT_EQ(gift->price, 0);
}

// Checks the facts of each registered template against the rule for its kind, without creating an
// object.
TEST(TemplateTableTest, EveryTemplateStatesSaneFacts) {
  struct KindRule {
    std::string_view kind;
    std::string_view path_prefix;
    bool priced;  // bought at the dealership; otherwise at a market's price
    float min_mass, max_mass;  // both 0: no body, no mass stated
  };
  // The mass limits are exclusive. A bale, for instance, must weigh more than 50 and less than
  // 1500, and must state a price of 0. A new kind needs a row here, or its templates fail as
  // unknown.
  const KindRule rules[] = {{template_kind::kVehicle, "Vehicles/", true, 500, 50000},
                            {template_kind::kImplement, "Implements/", true, 100, 50000},
                            {template_kind::kBale, "HVXA_", false, 50, 1500},
                            {template_kind::kLog, "HVXA_", false, 50, 1500},
                            {template_kind::kAnimal, "Cattle/", false, 30, 1500},
                            {template_kind::kPlayer, "PlayerCapsule", false, 0, 0}};
  engine::Engine engine;
  RegisterTemplates(engine);
  std::set<std::string> names;
  // An empty kind asks for the templates of every kind.
  const auto all = engine.templates().OfKind("");
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(all.empty());
  for (const TemplateInfo* info : all) {
    SCOPED_TRACE(info->path);
    const KindRule* rule = nullptr;
    for (const KindRule& r : rules)
      if (r.kind == info->kind) rule = &r;
    ASSERT_NE(rule, nullptr) << "unknown kind \"" << info->kind << "\"";
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(info->path.rfind(rule->path_prefix, 0), 0u);
    if (info->kind == template_kind::kPlayer) {
      EXPECT_EQ(info->path, rule->path_prefix) << "there is one marker";
    } else {
      // Something must follow the prefix; the prefix alone names no template.
      EXPECT_GT(info->path.size(), rule->path_prefix.size());
    }
    EXPECT_FALSE(info->display_name.empty());
    // The set is shared by all kinds, so a bale and a vehicle may not have the same display name
    // either.
    EXPECT_TRUE(names.insert(info->display_name).second) << "the dealership would show two of \"" << info->display_name << "\"";
    // The gift machine is of a priced kind but is not sold, so it falls to the branch that expects
    // 0.
    if (rule->priced && info->path != kGiftVehiclePath) {
      // A price from a few thousand to a few hundred thousand.
      EXPECT_GE(info->price, 1000);
      EXPECT_LE(info->price, 1000000);
    } else {
      EXPECT_EQ(info->price, 0) << "sold at a market's price, not a fixed one";
    }
    EXPECT_GE(info->capacity, 0);
    // An upper limit of 0 marks a kind without a body. Its mass of 0 would fail the strict lower
    // limit below, so the loop moves on here.
    if (rule->max_mass == 0) {
      EXPECT_EQ(info->mass, 0) << "nothing to weigh";
      continue;
    }
    EXPECT_GT(info->mass, rule->min_mass) << "kilograms";
    EXPECT_LT(info->mass, rule->max_mass) << "kilograms";
  }
  EXPECT_EQ(engine.scene().object_count(), 0u) << "reading the facts builds nothing";
}

// Builds each template once and compares the object with the facts that are stated without
// building it.
TEST(TemplateTableTest, WhatEachFactoryBuildsMatchesItsFacts) {
  engine::Engine engine;
  RegisterTemplates(engine);
  float x = 0;
  for (const TemplateInfo* info : engine.templates().OfKind("")) {
    SCOPED_TRACE(info->path);
    // x grows before it is used, so the objects stand at 20, 40, 60 and so on, apart from one
    // another.
    engine::SceneObject* root = engine.scene().Instantiate(info->path, {x += 20, 2, 0}, {});
    ASSERT_NE(root, nullptr);
    // The object is named after the last part of its path. For a path without a slash the search
    // gives npos, and adding 1 wraps to 0, so the whole path is the name.
    EXPECT_EQ(root->name(), info->path.substr(info->path.find_last_of('/') + 1));
    auto* body = root->GetComponent<engine::RigidBody>();
    if (info->kind == template_kind::kPlayer) {
      EXPECT_EQ(body, nullptr) << "a marker pushes nothing";
      // The remaining checks read the body, which the player marker does not have.
      continue;
    }
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), info->mass);
    if (info->kind == template_kind::kVehicle) {
      EXPECT_EQ(root->tag(), "Vehicle");
      EXPECT_NE(root->GetComponent<VehicleParent>(), nullptr);
    }
  }
}

}  // namespace
}  // namespace game::test
