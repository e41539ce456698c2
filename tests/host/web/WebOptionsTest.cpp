// The page's address is anyone's to type: every option as documented, every bad value reported
// with the default kept, unknown names (a link's tracking) ignored without a word, and every option
// made for tests marks the run as one that keeps off the player's save.
#include "host/web/WebOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(WebOptions, EveryOptionIsRead) {
    WebOptions o = WebOptions::FromQuery("?seed=-7&fixed=1&fast=1&autoplay=1&lang=ja&clock=1767225600"
                                         "&size=640x960&hold=2160&offline=1&script=run-1.txt");
    EXPECT_TRUE(o.problems.empty()) << o.problems.front();
    EXPECT_EQ(o.seed, -7);
    EXPECT_TRUE(o.fixed);
    EXPECT_TRUE(o.fast);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.language, WebOptions::Language::Japanese);
    EXPECT_EQ(o.clock, 1767225600);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 960);
    EXPECT_EQ(o.hold, 2160u);
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.script, "run-1.txt");
}

TEST(WebOptions, NothingGivenIsThePlainGame) {
    for (const char* query : {"", "?", "?&&", "&"}) {
        WebOptions o = WebOptions::FromQuery(query);
        EXPECT_TRUE(o.problems.empty()) << query;
        EXPECT_FALSE(o.seed || o.fixed || o.fast || o.autoplay || o.language || o.clock || o.hold ||
                     o.offline)
            << query;
        EXPECT_EQ(o.width, 0);
        EXPECT_TRUE(o.script.empty());
    }
}

TEST(WebOptions, ValuesAtTheirLimits) {
    WebOptions o =
        WebOptions::FromQuery("seed=2147483647&clock=2147483647&size=1x4096&lang=en&fixed=true&hold=0");
    EXPECT_TRUE(o.problems.empty()) << o.problems.front();
    EXPECT_EQ(o.seed, 2147483647);
    EXPECT_EQ(o.clock, 2147483647);
    EXPECT_EQ(o.width, 1);
    EXPECT_EQ(o.height, 4096);
    EXPECT_EQ(o.language, WebOptions::Language::English);
    EXPECT_EQ(o.hold, 0u);
    EXPECT_EQ(WebOptions::FromQuery("seed=-2147483648").seed, -2147483648L);
    EXPECT_TRUE(WebOptions::FromQuery("fixed").fixed);            // a bare name switches on
    EXPECT_FALSE(WebOptions::FromQuery("fixed=1&fixed=0").fixed); // the last one counts
}

// Each is reported once and leaves its option at the default.
TEST(WebOptions, BadValuesKeepTheDefault) {
    const char* bad[] = {
        "seed=abc",
        "seed=2147483648",
        "seed=-2147483649",
        "seed=",
        "seed=+5",
        "seed=%205",
        "seed=5x",
        "seed=99999999999999999999999",
        "clock=-1",
        "clock=2147483648",
        "clock=1.5",
        "lang=fr",
        "lang=",
        "size=0x960",
        "size=640",
        "size=4097x10",
        "size=8192x8192",
        "size=640x960x1",
        "size=x",
        "hold=-1",
        "fixed=maybe",
        "script=../etc",
        "script=.hidden",
        "script=a/b",
        "script=%2e%2e%2fx",
        "script=",
        "script=a%00b",
        "script=%zz",
    };
    for (const char* query : bad) {
        WebOptions o = WebOptions::FromQuery(query);
        ASSERT_EQ(o.problems.size(), 1u) << query;
        EXPECT_NE(o.problems[0].find("the default is kept"), std::string::npos) << o.problems[0];
        EXPECT_FALSE(o.seed || o.clock || o.language || o.hold || o.fixed) << query;
        EXPECT_EQ(o.width, 0) << query;
        EXPECT_TRUE(o.script.empty()) << query;
    }
}

TEST(WebOptions, UnknownNamesAreIgnoredQuietlyAndLoneModesReported) {
    WebOptions o = WebOptions::FromQuery("seed=3&utm_source=news&fbclid=IwAR0x&colour=red&fast=1&hold=5");
    ASSERT_EQ(o.problems.size(), 2u);
    EXPECT_NE(o.problems[0].find("fast=1 needs fixed=1"), std::string::npos) << o.problems[0];
    EXPECT_EQ(o.seed, 3); // what was right still holds
    // fast and hold only mean something with fixed steps
    EXPECT_FALSE(o.fast);
    EXPECT_FALSE(o.hold);
    EXPECT_TRUE(WebOptions::FromQuery("utm_source=a&utm_medium=b&gclid=c&fbclid=d").problems.empty());
}

// Each option made for tests keeps the run off the player's save; the player's own choices do not.
TEST(WebOptions, TestOptionsMarkADebugRun) {
    for (const char* query : {"fixed=1", "fixed=1&fast=1", "autoplay=1", "clock=1767225600", "script=a.txt",
                              "size=640x960", "fixed=1&hold=3"})
        EXPECT_TRUE(WebOptions::FromQuery(query).Debug()) << query;
    for (const char* query : {"", "lang=ja", "offline=1", "seed=7", "utm_source=x", "fixed=0", "autoplay=0",
                              "clock=x", "size=9000x9000", "script=../x"})
        EXPECT_FALSE(WebOptions::FromQuery(query).Debug()) << query;
}

TEST(WebOptions, EscapesAreDecoded) {
    EXPECT_EQ(WebOptions::FromQuery("script=a%2Db.txt").script, "a-b.txt");
    EXPECT_EQ(WebOptions::FromQuery("%73eed=4").seed, 4);
    EXPECT_EQ(WebOptions::Decode("a+b%41%4"), "a bA%4");
    EXPECT_EQ(WebOptions::Decode("%g1%"), "%g1%");
}

} // namespace
