// The rations a mixer wagon puts on the feed mounds: reading the mix text and the qualities the
// dairy and the feedlot rate it at.
#include <gtest/gtest.h>

#include "farm/feed_ration.h"

namespace game {
namespace {

TEST(FeedRationTest, QualityByMix) {
  struct Case {
    const char* mix;
    float dairy, feedlot;
  };
  const Case cases[] = {
      {"1.000:0.000:0.000:0.000", 0.333f, 0.28333f},   // hay alone
      {"0.500:0.500:0.000:0.000", 0.666f, 0.33333f},   // hay and straw
      {"0.500:0.000:0.500:0.000", 0.666f, 0.94933f},   // hay and feed
      {"0.333:0.333:0.333:0.000", 0.999f, 0.99933f},   // hay, straw and feed
      {"0.333:0.333:0.333:0.333", 0.999f, 0.99933f},   // silage adds nothing beside hay
      {"0.500:0.000:0.000:0.500", 0.333f, 0.28333f},
      {"0.000:0.000:0.000:1.000", 0.666f, 0.333f},     // silage alone
      {"0.000:0.500:0.000:0.500", 0.666f, 0.333f},     // silage and straw
      {"0.000:0.000:0.500:0.500", 0.999f, 0.999f},     // feed and silage
      {"0.000:0.500:0.500:0.000", 0.333f, 0.333f},     // feed and straw
      {"0.000:0.000:1.000:0.000", 0.333f, 0.333f},     // feed alone
      {"0.000:0.000:0.000:0.000", 0.333f, 0.333f},     // an empty wagon
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mix);
    EXPECT_NEAR(DairyRationQuality(c.mix), c.dairy, 1e-6);
    EXPECT_NEAR(FeedlotRationQuality(c.mix), c.feedlot, 1e-6);
  }
}

// Text that is not four parts rates plain; a part that does not read counts as nothing.
TEST(FeedRationTest, MalformedMixes) {
  struct Case {
    const char* mix;
    bool four_parts;
    float dairy, feedlot;
  };
  const Case cases[] = {
      {"", false, 0.333f, 0.333f},
      {"1:0:1", false, 0.333f, 0.333f},
      {"1:0:1:0:1", false, 0.333f, 0.333f},
      {"x:0:1:1", true, 0.999f, 0.999f},     // no hay read: feed with silage
      {"1x:0:0:1", true, 0.666f, 0.333f},    // a number with trailing text does not read
      {" 1 :0: 1 :0", true, 0.666f, 0.94933f},  // blanks around a number do
      {"nan:0:0:1", true, 0.666f, 0.333f},
      {"-1:0:1:1", true, 0.999f, 0.999f},    // a negative fraction is no hay
      {":::", true, 0.333f, 0.333f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mix);
    EXPECT_EQ(ParseRation(c.mix).has_value(), c.four_parts);
    EXPECT_NEAR(DairyRationQuality(c.mix), c.dairy, 1e-6);
    EXPECT_NEAR(FeedlotRationQuality(c.mix), c.feedlot, 1e-6);
  }
  const auto mix = ParseRation("0.250:0.125:0.500:0.125");
  ASSERT_TRUE(mix);
  EXPECT_FLOAT_EQ(mix->hay, 0.25f);
  EXPECT_FLOAT_EQ(mix->straw, 0.125f);
  EXPECT_FLOAT_EQ(mix->feed, 0.5f);
  EXPECT_FLOAT_EQ(mix->silage, 0.125f);
}

}  // namespace
}  // namespace game
