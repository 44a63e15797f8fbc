// The interface's number texts.
#include <gtest/gtest.h>

#include "ui/number_text.h"

namespace game::test {
namespace {

// Checks the number formatters on tables of edge values. FormatNumber shortens large amounts with
// K, M or B, and the other three round to a whole number or to one decimal.
TEST(NumberTextTest, FormatNumberCutsDownToFourCharacters) {
  struct Case {
    float n;
    const char* text;
  };
  // Below a thousand the value is rounded, so 999.5 gives 1000 without a K. From 1000 up the
  // digits are cut: 1999 is 1.99K, not 2K, and trailing zeros go, as in 1.5K.
  const Case cases[] = {
      {0, "0"},           {999.4f, "999"},     {999.5f, "1000"},     {-12.5f, "-13"},
      {1000, "1K"},       {1999, "1.99K"},     {1500, "1.5K"},       {9999, "9.99K"},
      {10000, "10K"},     {12345, "12.3K"},    {99999, "99.9K"},     {100000, "100K"},
      {123456, "123K"},   {999999, "999K"},    {1000000, "1M"},      {1500000, "1.5M"},
      {1234567.0f, "1.23M"}, {12345678.0f, "12.3M"}, {123456789.0f, "123M"},  {2e9f, "2B"},
      {2.5e9f, "2.5B"},   {17179869184.0f, "17.17B"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.n), c.text) << c.n;
  EXPECT_EQ(FormatNumber(std::numeric_limits<float>::quiet_NaN()), "0");
  EXPECT_EQ(FormatNumber(std::numeric_limits<float>::infinity()), "0");
}

TEST(NumberTextTest, WholeDecimalAndSeparatedFormats) {
  struct Case {
    double v;
    const char* whole;
    const char* one_decimal;
    const char* separated;
  };
  // Ties round away from zero: 2.5 gives 3 and -2.5 gives -3. Separators go in after rounding, so
  // 999.6 becomes 1,000.
  const Case cases[] = {
      {0, "0", "0.0", "0"},
      {2.5, "3", "2.5", "3"},
      {-2.5, "-3", "-2.5", "-3"},
      {0.04, "0", "0.0", "0"},
      {1.25, "1", "1.3", "1"},
      {999.6, "1000", "999.6", "1,000"},
      {1234567.5, "1234568", "1234567.5", "1,234,568"},
      {-9600, "-9600", "-9600.0", "-9,600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatWhole(c.v), c.whole) << c.v;
    EXPECT_EQ(FormatOneDecimal(c.v), c.one_decimal) << c.v;
    EXPECT_EQ(FormatWholeWithSeparators(c.v), c.separated) << c.v;
  }
}

}  // namespace
}  // namespace game::test
