/*
 * Keeps a table of seven best times in step with its stored copy. Inserting a time changes the
 * table in memory and writes all of it to the settings, and loading reads it back, drops what
 * cannot be a time and sorts the rest. The table belongs to the QRN_SharedClass singleton and the
 * keys to the settings singleton, so the tests reset one or both where a case must not see the
 * state of the one before.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "state/shared_class.h"

namespace {

// An empty slot ranks behind any real time, so a new time goes in front of it and sorting leaves
// it at the end.
constexpr float E = QRN_SharedClass::kEmptySlot;
using Table = std::vector<float>;

class BestTimes : public ShellTest {
  protected:
    QRN_SharedClass* shared() const { return QRN_SharedClass::sharedInstance(); }
    // The table passed in must have an entry for every slot, since the loop reads by slot number
    // without checking the size.
    void setTable(const Table& t) {
        for (int i = 0; i < QRN_SharedClass::kBestTimeSlots; ++i) shared()->bestTimes[i] = t[i];
    }
    Table table() const {
        return Table(shared()->bestTimes, shared()->bestTimes + QRN_SharedClass::kBestTimeSlots);
    }
    Table storedTable() const {
        Table t;
        for (int i = 0; i < QRN_SharedClass::kBestTimeSlots; ++i) {
            // No expected table contains -7, so a key that was never written shows up as a
            // mismatch and is not taken for an empty slot.
            t.push_back(engine::Settings::instance().getFloat("bestTime" + std::to_string(i), -7));
        }
        return t;
    }
};

struct InsertCase {
    const char* name;
    Table before;
    float time;
    Table after;
    // Where the time went in, counted from 0, or -1 when the table did not take it.
    int index;
};

TEST_F(BestTimes, InsertsBeforeTheFirstSlotThatIsNotBetterAndSavesTheWholeTable) {
    // In "between", 12.5 passes 12.3, stops at 12.8 and takes index 1; the later slots move down
    // one and the last falls off. In the tie, the new 3 stops at the old 3 and goes in at index 2,
    // pushing out the 7. Comparisons with NaN are false, so a plain "not better" check would let
    // it in at index 0; it has to be refused.
    const InsertCase cases[] = {
        {"empty table", {E, E, E, E, E, E, E}, 42.5f, {42.5f, E, E, E, E, E, E}, 0},
        {"between", {12.3f, 12.8f, E, E, E, E, E}, 12.5f, {12.3f, 12.5f, 12.8f, E, E, E, E}, 1},
        {"new best", {12.3f, E, E, E, E, E, E}, 12.1f, {12.1f, 12.3f, E, E, E, E, E}, 0},
        {"tie goes first", {1, 2, 3, 4, 5, 6, 7}, 3, {1, 2, 3, 3, 4, 5, 6}, 2},
        {"full, worse than all", {1, 2, 3, 4, 5, 6, 7}, 8, {1, 2, 3, 4, 5, 6, 7}, -1},
        {"full, last slot", {1, 2, 3, 4, 5, 6, 7}, 6.5f, {1, 2, 3, 4, 5, 6, 6.5f}, 6},
        {"full, new best", {1, 2, 3, 4, 5, 6, 7}, 0.5f, {0.5f, 1, 2, 3, 4, 5, 6}, 0},
        {"not a number", {1, 2, E, E, E, E, E}, std::nanf(""), {1, 2, E, E, E, E, E}, -1},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Settings::instance().clearInMemory();
        logLines_.clear();
        setTable(c.before);

        shared()->addNewTimeToRecord(c.time);

        EXPECT_EQ(table(), c.after);
        // Holds for the refused times too: the table and its flag are saved even when nothing was
        // inserted, and the store was emptied at the start of the case.
        EXPECT_EQ(storedTable(), c.after);
        EXPECT_TRUE(engine::Settings::instance().getBool("bHasSavedRecords"));
        EXPECT_TRUE(shared()->hasSavedRecords);
        char line[80];
        std::snprintf(line, sizeof line, "inserting new time %f to index %i", c.time, c.index);
        EXPECT_TRUE(logged(line)) << line;
    }
}

TEST_F(BestTimes, SavingWritesTheFlagAndAllSevenKeys) {
    setTable({10, 20, E, E, E, E, E});
    // Despite its name, this call writes the table to the settings.
    shared()->saveValuesFromSaveFile();

    const auto& values = engine::Settings::instance().values();
    // The flag plus seven slots: empty slots are written as well, not left out.
    EXPECT_EQ(values.size(), 8u);
    EXPECT_TRUE(engine::Settings::instance().getBool("bHasSavedRecords"));
    EXPECT_EQ(storedTable(), Table({10, 20, E, E, E, E, E}));
    EXPECT_EQ(logLines_.front(), "saving");
    EXPECT_TRUE(logged("saving time : 20.000000"));

    // And it survives a restart: the file is read back by a fresh store.
    ASSERT_TRUE(engine::Settings::instance().flush());
    engine::Settings::instance().open(settingsPath_);
    // The table in memory is wiped between reopening and loading, so the times compared below can
    // come only from the file.
    shared()->resetForTests();
    shared()->loadValuesFromSaveFile();
    EXPECT_EQ(table(), Table({10, 20, E, E, E, E, E}));
}

TEST_F(BestTimes, FreshInstallKeepsSevenEmptySlotsUntilTheFirstStop) {
    shared()->loadValuesFromSaveFile();
    EXPECT_FALSE(shared()->hasSavedRecords);
    EXPECT_EQ(table(), Table(7, E));
    // Loading a fresh install must not create keys; the first inserted time then writes all eight
    // at once.
    EXPECT_TRUE(engine::Settings::instance().values().empty());

    shared()->addNewTimeToRecord(33.25f);
    EXPECT_EQ(table(), Table({33.25f, E, E, E, E, E, E}));
    EXPECT_EQ(engine::Settings::instance().values().size(), 8u);
}

TEST_F(BestTimes, WithoutTheSavedFlagTheStoredSlotsAreIgnored) {
    engine::Settings::instance().setFloat("bestTime0", 5);
    // Differs from both the stored 5 and an empty table, so it shows that loading without the flag
    // leaves memory alone, neither reading nor clearing it.
    setTable({7, 8, E, E, E, E, E});
    shared()->loadValuesFromSaveFile();
    EXPECT_EQ(table(), Table({7, 8, E, E, E, E, E}));
}

struct CorruptCase {
    const char* name;
    // Set before loading; a missing slot is simply not written.
    std::vector<std::pair<int, float>> stored;
    Table loaded;
};

TEST_F(BestTimes, ADamagedTableLoadsAsEmptySlotsInAscendingOrder) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // Loading keeps the usable times, sorts them and fills up with empty slots: 50, E, 20, 40, E,
    // 10, 30 becomes 10, 20, 30, 40, 50, E, E. Zero, negative zero, a tiny positive value and a
    // huge one are dropped like the negative and non-finite ones. NaN has no place in an ordering,
    // so it must be gone before any sort.
    const CorruptCase cases[] = {
        {"sound", {{0, 1}, {1, 2}, {2, 3}, {3, E}, {4, E}, {5, E}, {6, E}}, {1, 2, 3, E, E, E, E}},
        {"missing keys", {{0, 11}, {2, 12}, {6, 13}}, {11, 12, 13, E, E, E, E}},
        {"negative",
         {{0, -4}, {1, 9}, {2, E}, {3, E}, {4, E}, {5, E}, {6, E}},
         {9, E, E, E, E, E, E}},
        {"not finite",
         {{0, nan}, {1, inf}, {2, 30}, {3, -inf}, {4, E}, {5, E}, {6, E}},
         {30, E, E, E, E, E, E}},
        {"no time a clock can measure",
         {{0, 0}, {1, -0.0f}, {2, 1e-45f}, {3, 999999.9f}, {4, 20}, {5, E}, {6, E}},
         {20, E, E, E, E, E, E}},
        {"unsorted",
         {{0, 50}, {1, E}, {2, 20}, {3, 40}, {4, E}, {5, 10}, {6, 30}},
         {10, 20, 30, 40, 50, E, E}},
        {"no keys at all", {}, {E, E, E, E, E, E, E}},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Settings& settings = engine::Settings::instance();
        settings.clearInMemory();
        settings.setBool("bHasSavedRecords", true);
        for (const auto& [slot, value] : c.stored) {
            settings.setFloat("bestTime" + std::to_string(slot), value);
        }
        const auto before = settings.values();
        // The singleton outlives the case; without this, the table of the previous one could pass
        // for a loaded result.
        shared()->resetForTests();

        shared()->loadValuesFromSaveFile();

        EXPECT_TRUE(shared()->hasSavedRecords);
        EXPECT_EQ(table(), c.loaded);
        EXPECT_EQ(settings.values().size(), before.size()) << "loading writes nothing";
    }
}

TEST_F(BestTimes, ASlotOfTheWrongTypeReadsAsEmpty) {
    engine::Settings& settings = engine::Settings::instance();
    settings.setBool("bHasSavedRecords", true);
    settings.setString("bestTime0", "fast");
    settings.setFloat("bestTime1", 14);
    shared()->loadValuesFromSaveFile();
    // The text in slot 0 does not spoil the load: 14 moves up from slot 1 to take first place.
    EXPECT_EQ(table(), Table({14, E, E, E, E, E, E}));
}

}  // namespace
