// The numbers a command line or a script accepts: decimals as a person writes them, nothing that
// only strtod would take.
#include "host/common/DecimalNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalNumber, TakesDecimalsInEveryUsualForm) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0},  {"5", 5},      {"+5", 5},        {"-3", -3},      {"0.5", 0.5},       {".5", 0.5},
        {"5.", 5}, {"1e3", 1000}, {"2.5E-1", 0.25}, {"-1e+2", -100}, {"0.000001", 1e-6},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_TRUE(DecimalNumber::Parse(c.text, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(DecimalNumber, RefusesWhatIsNotPlainlyADecimal) {
    for (const char* text :
         {"",  " ",    "0x1p-3", "0x10", "inf", "-infinity", "nan",  "1e",  "1e+",   ".",
          "+", "-.e1", " 1",     "1 ",   "1,5", "1e400",     "1..2", "--1", "1e3.5", "\t2"}) {
        double v = -99;
        EXPECT_FALSE(DecimalNumber::Parse(text, v)) << "'" << text << "'";
        EXPECT_EQ(v, -99) << "left alone: '" << text << "'";
    }
}

} // namespace
