/*
 * Tests how the shared notification center delivers posts: to whom, in which order, and what
 * happens when handlers change the registrations during a post. The fixture uses the addresses of
 * its own slots as observers and a common log, so a test registers some slots, posts a name and
 * compares the log with the calls it expects. The parameterised part runs one change from inside
 * the first handler and then posts twice, once to see the effect on the running post and once on
 * the next. As the center outlives each test, TearDown removes the registrations of all slots.
 */
#include "engine/services/NotificationCenter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include <string>
#include <vector>

using engine::NotificationCenter;
using engine::Ref;

namespace {

constexpr const char* kForeground = "event_come_to_foreground";

// Reports its own destruction through a flag that the test keeps, since the object itself cannot
// be asked once it is gone.
class Payload : public Ref {
public:
    explicit Payload(bool* destroyed) : m_destroyed(destroyed) {}
    ~Payload() override { *m_destroyed = true; }

private:
    // Not owned, and written by the destructor, so the flag must outlive the object.
    bool* m_destroyed;
};

// Observers are the addresses of these slots; every call is logged as "<observer>:<name>".
// Public, so that the tables of handler actions below can reach them.
class NotificationCenterTest : public ::testing::Test {
public:
    void TearDown() override {
        // The loop variable has to be a reference: the center knows observers by address, and a
        // copy would have a different one. A handler left behind would keep a pointer to a
        // destroyed fixture.
        for (const int& o : observers)
            center()->removeAllObservers(&o);
    }
    static NotificationCenter* center() { return NotificationCenter::shared(); }
    // Index and name are captured by value, as the arguments are gone when the handler runs; the
    // log is reached through the fixture. logger(2, "a") adds "2:a" per call.
    NotificationCenter::Handler logger(int index, const std::string& name) {
        return [this, index, name](Ref*) { log.push_back(std::to_string(index) + ":" + name); };
    }
    void observe(int index, const std::string& name) {
        ASSERT_TRUE(center()->addObserver(&observers[index], name, logger(index, name)));
    }

    // Only the addresses count; the values are never read.
    int observers[4] = {};
    std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, PostsReachTheObserversOfThatNameInOrderOfAdding) {
    observe(2, kForeground);
    observe(0, kForeground);
    // Slot 1 registers for another name first. Its place in the order for kForeground still comes
    // from its later registration for that name, so it is called last.
    observe(1, "other");
    observe(1, kForeground);
    center()->postNotification(kForeground);
    EXPECT_EQ(log, (std::vector<std::string>{"2:event_come_to_foreground", "0:event_come_to_foreground",
                                             "1:event_come_to_foreground"}));
    log.clear();
    center()->postNotification("nobody listens");
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationCenterTest, AnObserverWatchesANameOnce) {
    observe(0, kForeground);
    // The refused call must not replace the first handler either: the log below shows
    // "0:event_come_to_foreground" and not "0:again".
    EXPECT_FALSE(center()->addObserver(&observers[0], kForeground, logger(0, "again")));
    EXPECT_FALSE(center()->addObserver(nullptr, kForeground, logger(0, "null")));
    EXPECT_FALSE(center()->addObserver(&observers[1], kForeground, nullptr));
    center()->postNotification(kForeground);
    EXPECT_EQ(log, std::vector<std::string>{"0:event_come_to_foreground"});
}

TEST_F(NotificationCenterTest, RemovingStopsDeliveryForThatNameOrForAll) {
    observe(0, "a");
    observe(0, "b");
    observe(1, "a");
    // Slot 0 loses "a" but keeps "b", so the two posts below reach slot 1 and then slot 0.
    center()->removeObserver(&observers[0], "a");
    EXPECT_FALSE(center()->hasObserver(&observers[0], "a"));
    EXPECT_TRUE(center()->hasObserver(&observers[0], "b"));
    center()->postNotification("a");
    center()->postNotification("b");
    EXPECT_EQ(log, (std::vector<std::string>{"1:a", "0:b"}));

    log.clear();
    center()->removeAllObservers(&observers[0]);
    center()->removeObserver(&observers[3], "a"); // not an observer: nothing happens
    center()->postNotification("a");
    center()->postNotification("b");
    EXPECT_EQ(log, std::vector<std::string>{"1:a"});
}

TEST_F(NotificationCenterTest, TheObjectReachesObserversAndLivesThroughThePost) {
    bool destroyed = false;
    // The test holds the one reference to the new object, and the first handler gives it up.
    auto* payload = new Payload(&destroyed);
    std::vector<Ref*> seen;
    center()->addObserver(&observers[0], kForeground, [&](Ref* object) {
        seen.push_back(object);
        payload->release(); // the last outside reference goes during the post
    });
    // Runs after that release, so the object is alive here only because the post itself holds a
    // reference until the last handler has returned.
    center()->addObserver(&observers[1], kForeground, [&](Ref* object) {
        EXPECT_FALSE(destroyed);
        seen.push_back(object);
    });
    center()->postNotification(kForeground, payload);
    // Compares addresses only. The object has been destroyed by now and must not be dereferenced.
    EXPECT_EQ(seen, (std::vector<Ref*>{payload, payload}));
    EXPECT_TRUE(destroyed);
}

// Changes made from inside a handler, and who is still called in that same post.
struct ReentryCase {
    const char* label;
    // Run once, from slot 0's handler during the first post, while slots 1 and 2 are still waiting
    // for their turn.
    std::function<void(NotificationCenterTest&)> duringFirstHandler;
    std::vector<std::string> expectedFirstPost;
    // The log of a second post without further changes, which shows the registrations that were
    // left.
    std::vector<std::string> expectedSecondPost;
};
// GoogleTest finds this by its name and prints the label in failures instead of the raw bytes of
// the struct.
void PrintTo(const ReentryCase& c, std::ostream* os) {
    *os << c.label;
}

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class NotificationReentry : public NotificationCenterTest,
                            public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(NotificationReentry, IsSafeAndPredictable) {
    const ReentryCase& c = GetParam();
    bool ran = false;
    center()->addObserver(&observers[0], "n", [&](Ref*) {
        log.push_back("0:n");
        // Without this guard the change would be repeated in the second post, which is meant to
        // show its lasting effect only.
        if (!ran) {
            ran = true;
            c.duringFirstHandler(*this);
        }
    });
    observe(1, "n");
    observe(2, "n");
    center()->postNotification("n");
    EXPECT_EQ(log, c.expectedFirstPost);
    log.clear();
    center()->postNotification("n");
    EXPECT_EQ(log, c.expectedSecondPost);
}

INSTANTIATE_TEST_SUITE_P(Changes, NotificationReentry,
                         ::testing::Values(ReentryCase{"removes itself",
                                                       [](NotificationCenterTest& t) {
                                                           // The handler removes its own registration while it
                                                           // is still running, and the rest of the post must go
                                                           // on.
                                                           t.center()->removeObserver(&t.observers[0], "n");
                                                       },
                                                       {"0:n", "1:n", "2:n"},
                                                       {"1:n", "2:n"}},
                                           ReentryCase{"removes one not yet called",
                                                       [](NotificationCenterTest& t) {
                                                           // Slot 2 is still waiting when it is removed, so it
                                                           // is skipped in this very post and not just from the
                                                           // next one on.
                                                           t.center()->removeObserver(&t.observers[2], "n");
                                                       },
                                                       {"0:n", "1:n"},
                                                       {"0:n", "1:n"}},
                                           ReentryCase{"removes everything of itself and another",
                                                       [](NotificationCenterTest& t) {
                                                           t.center()->removeAllObservers(&t.observers[0]);
                                                           // Slot 1 had not been called yet either, which
                                                           // leaves slot 2 as the only further call.
                                                           t.center()->removeAllObservers(&t.observers[1]);
                                                       },
                                                       {"0:n", "2:n"},
                                                       {"2:n"}},
                                           ReentryCase{"adds an observer, called from the next post on",
                                                       [](NotificationCenterTest& t) { t.observe(3, "n"); },
                                                       {"0:n", "1:n", "2:n"},
                                                       {"0:n", "1:n", "2:n", "3:n"}},
                                           ReentryCase{"re-adds one it removed, now at the end",
                                                       [](NotificationCenterTest& t) {
                                                           t.center()->removeObserver(&t.observers[1], "n");
                                                           // Counts as a new registration: left out of the
                                                           // running post like any other addition, and placed
                                                           // after slot 2 in the next.
                                                           t.observe(1, "n");
                                                       },
                                                       {"0:n", "2:n"},
                                                       {"0:n", "2:n", "1:n"}},
                                           ReentryCase{"posts another name from inside",
                                                       [](NotificationCenterTest& t) {
                                                           t.observe(3, "inner");
                                                           // The inner post finishes before the outer one
                                                           // continues, so "3:inner" stands between "0:n" and
                                                           // "1:n". Slot 3 does not watch "n" and is missing
                                                           // from the second log.
                                                           t.center()->postNotification("inner");
                                                       },
                                                       {"0:n", "3:inner", "1:n", "2:n"},
                                                       {"0:n", "1:n", "2:n"}}),
                         [](const ::testing::TestParamInfo<ReentryCase>& info) {
                             std::string name;
                             // Test names may not contain spaces or punctuation, so "removes
                             // itself" becomes "removesitself". Labels must stay distinct after
                             // this. The cast is needed because isalnum is undefined for negative
                             // char values.
                             for (char ch : std::string(info.param.label))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

} // namespace
