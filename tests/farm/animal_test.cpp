// The animal record: new-record values, ids and the clash redraw, the record a yard purchase makes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "farm/animal.h"
#include "platform/core/log.h"
#include "platform/random/guid.h"

namespace game::test {
namespace {

// The length check comes first, so an empty or short id fails before any character is read;
// lower-case digits such as "3f0c" fail too.
bool IsAnimalId(const std::string& id) {
  if (id.size() != Animal::kIdLength) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

TEST(AnimalTest, NewRecordValues) {
  const Animal a;
  EXPECT_EQ(a.health, 100);
  EXPECT_EQ(a.hunger, 25);
  EXPECT_EQ(a.production, 50);
  EXPECT_TRUE(a.animal_id.empty() && a.child_id.empty());
  EXPECT_EQ(a.animal_type, Animal::AnimalType::pig);
  EXPECT_EQ(a.animal_sex, Animal::AnimalSex::bull);
  EXPECT_EQ(a.age + a.child_age + a.pregnancy, 0);
  EXPECT_EQ(a.barn_number, 0);
}

TEST(AnimalTest, ACalfNeedsAnIdLongerThanOneCharacter) {
  const struct {
    const char* child_id;
    // The limit lies between one and two characters: "A" still counts as no calf, so testing
    // child_id for emptiness would not be equivalent.
    bool calf;
  } cases[] = {{"", false}, {"A", false}, {"AB", true}, {"3F0C", true}};
  for (const auto& c : cases) {
    Animal cow;
    cow.child_id = c.child_id;
    EXPECT_EQ(cow.HasCalf(), c.calf) << '"' << c.child_id << '"';
  }
}

TEST(AnimalTest, IdsAreFourUpperCaseHexDigits) {
  // A fixed seed makes the 500 draws the same on each run, so a failure can be repeated.
  engine::ScopedGuidSeed seed(11);
  for (int i = 0; i < 500; ++i) {
    const std::string id = NewAnimalId();
    ASSERT_TRUE(IsAnimalId(id)) << id;
  }
}

TEST(AnimalTest, AnIdInUseIsDrawnAgain) {
  std::string first;
  {
    // The inner scope ends this seed before the same one is set again below; only the drawn id
    // outlives it.
    engine::ScopedGuidSeed seed(42);
    first = NewAnimalId();
  }
  engine::ScopedGuidSeed seed(42);  // the same first draw, now taken
  Animal holder;
  holder.animal_id = first;
  const std::vector<Animal> herd{holder};
  const std::string id = NewAnimalId(IdsOf({herd}));
  EXPECT_TRUE(IsAnimalId(id)) << id;
  EXPECT_NE(id, first);
}

TEST(AnimalTest, WithNearlyEveryIdTakenTheFreeOneIsFound) {
  const struct {
    // With "" no candidate can match, since ids have four characters, so the callback reports each
    // one as taken.
    const char* free_id;  // the one id not in use; empty: all are taken
  } cases[] = {{"0000"}, {"BEEF"}, {"FFFF"}, {""}};
  for (const auto& c : cases) {
    engine::ScopedGuidSeed seed(5);
    engine::log::CaptureSink log;
    int asked = 0;
    const std::string id = NewAnimalId([&](std::string_view candidate) {
      ++asked;
      // True means in use, the same sense as the IdsOf result passed in the other tests.
      return candidate != c.free_id;
    });
    // An id of the right form comes back even when all are taken; that case is told apart by the
    // log entry alone.
    ASSERT_TRUE(IsAnimalId(id)) << id;
    if (*c.free_id) {
      EXPECT_EQ(id, c.free_id);
      EXPECT_EQ(log.Count("Every animal id"), 0);
    } else {
      EXPECT_EQ(log.Count("Every animal id"), 1);
    }
    // Four hex digits give 16^4 = 65536 ids; the 16 on top allows for a few asked twice.
    EXPECT_LE(asked, 65536 + 16) << "the search asks about each id about once";
  }
}

TEST(AnimalTest, APurchaseCopiesTheStockAnimalsKindWeightAndAgeOnly) {
  // Each field is set to something other than its new-record value, so a copied field can be told
  // from a reset one.
  Animal stock;
  stock.animal_id = "AAAA";
  stock.child_id = "BBBB";
  stock.animal_type = Animal::AnimalType::beef_cow_hereford;
  stock.animal_sex = Animal::AnimalSex::heifer;
  stock.health = 40;
  stock.hunger = 12;
  stock.production = 550;
  stock.age = 57600;
  stock.child_age = 900;
  stock.pregnancy = 300;
  stock.barn_number = 2;
  const std::vector<Animal> yard{stock};
  const Animal bought = BoughtAnimal(stock, IdsOf({yard}));
  EXPECT_TRUE(IsAnimalId(bought.animal_id));
  EXPECT_NE(bought.animal_id, stock.animal_id);
  EXPECT_EQ(bought.animal_type, stock.animal_type);
  EXPECT_EQ(bought.animal_sex, stock.animal_sex);
  // Hunger is carried over as well: 12, not the 25 of a new record.
  EXPECT_EQ(bought.hunger, 12);
  EXPECT_EQ(bought.production, 550);
  EXPECT_EQ(bought.age, 57600);
  EXPECT_EQ(bought.health, 100);
  EXPECT_TRUE(bought.child_id.empty());
  EXPECT_EQ(bought.child_age, 0);
  EXPECT_EQ(bought.pregnancy, 0);
  EXPECT_EQ(bought.barn_number, 0);
}

TEST(AnimalTest, NamesRoundTrip) {
  // The bounds here and below are literals, so an enumerator added past 4 or 3 goes untested until
  // they are raised.
  for (int t = 0; t <= 4; ++t) {
    const auto type = static_cast<Animal::AnimalType>(t);
    EXPECT_EQ(AnimalTypeFromName(AnimalTypeName(type)), type);
  }
  for (int s = 0; s <= 3; ++s) {
    const auto sex = static_cast<Animal::AnimalSex>(s);
    EXPECT_EQ(AnimalSexFromName(AnimalSexName(sex)), sex);
  }
  EXPECT_FALSE(AnimalTypeFromName("goat"));
  EXPECT_FALSE(AnimalSexFromName(""));
}

}  // namespace
}  // namespace game::test
