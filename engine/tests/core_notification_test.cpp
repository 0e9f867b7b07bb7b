/*
 * Registers callbacks under names with the shared notification center and records the order in
 * which posts reach them. Observers persist beyond a case, so the fixture removes those of its
 * owners at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notification_center.h"

namespace core {
namespace {

class NotificationTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (const int& owner : owners_) center().removeAllObservers(&owner);
    }
    static engine::NotificationCenter& center() { return engine::NotificationCenter::instance(); }
    // Only the addresses matter: each element acts as a separate owner.
    const int owners_[3] = {};
    std::vector<std::string> heard_;
};

TEST_F(NotificationTest, PostReachesTheObserversOfThatNameInOrder) {
    center().addObserver(&owners_[0], "core_wake", [&] { heard_.push_back("first"); });
    center().addObserver(&owners_[1], "core_other", [&] { heard_.push_back("other"); });
    center().addObserver(&owners_[1], "core_wake", [&] { heard_.push_back("second"); });
    center().post("core_wake");
    EXPECT_EQ(heard_, (std::vector<std::string>{"first", "second"}));
    // The center also keeps a list of posted names, newest last.
    EXPECT_EQ(center().posted().back(), "core_wake");
}

TEST_F(NotificationTest, RemovedObserversHearNothingEvenWhenRemovedDuringAPost) {
    center().addObserver(&owners_[0], "core_wake", [&] {
        heard_.push_back("first");
        // Runs while the post is under way, before the second observer's turn, so that observer
        // must be skipped at once. The third was removed before posting, so two posts leave just
        // two entries.
        center().removeAllObservers(&owners_[1]);
    });
    center().addObserver(&owners_[1], "core_wake", [&] { heard_.push_back("second"); });
    center().addObserver(&owners_[2], "core_wake", [&] { heard_.push_back("third"); });
    center().removeObserver(&owners_[2], "core_wake");
    center().post("core_wake");
    center().post("core_wake");
    EXPECT_EQ(heard_, (std::vector<std::string>{"first", "first"}));
}

}  // namespace
}  // namespace core
