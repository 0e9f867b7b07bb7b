#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/director.h"
#include "engine/settings.h"
#include "res_support.h"

namespace res {
namespace {

using engine::Settings;
namespace fs = std::filesystem;

// The store is a process-wide object: each case opens it on a file of its own and leaves it
// empty and closed again.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "res_settings_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/nested/mygame/settings.json";
        store().open(path_);
    }
    void TearDown() override {
        store().clearInMemory();
        store().open("");
    }
    static Settings& store() { return Settings::instance(); }
    void reopen() {
        store().clearInMemory();
        store().open(path_);
    }
    std::string dir_, path_;
};

TEST_F(SettingsTest, OddStringsSurviveAReopen) {
    // The NUL string needs its explicit length of 10 (3 + 1 + 6), as a plain literal would stop at
    // "nul". The accented row holds UTF-8 sequences of two, three and four bytes.
    const std::vector<std::string> odd = {
        "",
        "say \"hi\"",
        "two\nlines\r\nand a tab\t",
        "back\\slash \\n not a newline",
        "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8f\x81",
        std::string("nul\0inside", 10),
        "{\"looks\": [\"like json\"]}",
    };
    for (std::size_t i = 0; i < odd.size(); ++i) store().setString("s" + std::to_string(i), odd[i]);
    ASSERT_TRUE(store().flush());
    EXPECT_FALSE(store().isDirty());
    reopen();
    for (std::size_t i = 0; i < odd.size(); ++i)
        EXPECT_EQ(store().getString("s" + std::to_string(i), "default"), odd[i]) << i;
}

TEST_F(SettingsTest, FloatsAndBoolsSurviveAReopenExactly) {
    const std::vector<float> floats = {
        12.3f,   1000000.0f, 0.1f,   FLT_MAX, -FLT_MAX, std::numeric_limits<float>::denorm_min(),
        FLT_MIN, -0.0f,      61.234f};
    for (std::size_t i = 0; i < floats.size(); ++i)
        store().setFloat("f" + std::to_string(i), floats[i]);
    store().setBool("yes", true);
    store().setBool("no", false);
    ASSERT_TRUE(store().flush());
    reopen();
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float back = store().getFloat("f" + std::to_string(i), 42.0f);
        EXPECT_EQ(back, floats[i]) << i;
        // -0.0f == 0.0f is true, so only the sign bit shows whether the minus was kept.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
    }
    // The defaults are the opposite of what was stored, so a missing key fails here.
    EXPECT_TRUE(store().getBool("yes", false));
    EXPECT_FALSE(store().getBool("no", true));
}

TEST_F(SettingsTest, MissingKeyOrOtherTypeGivesTheDefault) {
    store().setBool("flag", true);
    store().setFloat("number", 3.5f);
    store().setString("text", "abc");
    EXPECT_EQ(store().getString("absent", "def"), "def");
    EXPECT_EQ(store().getFloat("flag", 7.0f), 7.0f);
    EXPECT_EQ(store().getString("number", "def"), "def");
    EXPECT_TRUE(store().getBool("text", true));
    // A stored 3.5 is not turned into true: a getter answers only for its own type, while hasKey
    // below looks at presence alone.
    EXPECT_FALSE(store().getBool("number", false));
    EXPECT_TRUE(store().hasKey("number"));
    EXPECT_FALSE(store().hasKey("absent"));
}

TEST_F(SettingsTest, WritesLeaveOnlyTheSettingsFile) {
    store().setString("a", "1");
    ASSERT_TRUE(store().flush());
    // The second flush replaces an existing file, a different path from creating it; neither may
    // leave a temporary or lock file in the folder.
    store().setString("a", "2");
    ASSERT_TRUE(store().flush());
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"settings.json"});
}

// A file that is not a settings table is kept aside, reported once, and the store starts
// empty (and later writes do not need it).
struct CorruptCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string contents;
};

// Array and String are valid JSON without a table at the top. TooLarge is a valid table refused
// for size alone: 1,048,576 x's plus 11 other characters, just over 1 MiB.
const CorruptCase kCorrupt[] = {
    {"NotJson", "{\"bestTime0\": 12.5,"},
    {"Array", "[1, 2, 3]"},
    {"String", "\"settings\""},
    {"Empty", ""},
    {"TooLarge", "{\"pad\": \"" + std::string(1 << 20, 'x') + "\"}"},
};

class CorruptSettingsTest : public SettingsTest,
                            public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptSettingsTest, IsMovedAsideOnceAndTheStoreStartsEmpty) {
    fs::create_directories(fs::path(path_).parent_path());
    writeText(path_, GetParam().contents);
    LogCapture log;
    reopen();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path_), std::string::npos) << log.lines[0];
    EXPECT_TRUE(store().values().empty());
    EXPECT_TRUE(fs::exists(path_ + ".corrupt"));
    EXPECT_FALSE(fs::exists(path_));

    store().setFloat("bestTime0", 12.5f);
    ASSERT_TRUE(store().flush());
    reopen();
    EXPECT_EQ(store().getFloat("bestTime0"), 12.5f);
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptSettingsTest, ::testing::ValuesIn(kCorrupt),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, KeysOfOtherTypesAreDroppedAndTheRestKept) {
    fs::create_directories(fs::path(path_).parent_path());
    writeText(path_, R"({"userName": "Ana", "list": [1], "nothing": null, "bestTime0": 12,
                         "huge": 1e39})");
    LogCapture log;
    reopen();
    ASSERT_EQ(log.lines.size(), 3u);
    // Each line says what the key holds instead.
    EXPECT_NE(log.lines[0].find("key \"huge\" holds a number too large for a float (1e+39)"),
              std::string::npos)
        << log.lines[0];
    EXPECT_NE(log.lines[1].find("key \"list\" holds a array, not a bool"), std::string::npos)
        << log.lines[1];
    EXPECT_EQ(store().values().size(), 2u);
    EXPECT_EQ(store().getString("userName"), "Ana");
    EXPECT_EQ(store().getFloat("bestTime0"), 12.0f);
    EXPECT_TRUE(fs::exists(path_));
}

TEST_F(SettingsTest, UnwritablePathFailsKeepsTheValuesAndSaysSoOnce) {
    // A plain file where a folder should be: no one, not even root, can write below it.
    writeText(dir_ + "/blocker", "");
    store().open(dir_ + "/blocker/settings.json");
    store().setString("userName", "Ana");
    // Capture starts after open, so only what the flushes say is counted: two failures, one
    // message.
    LogCapture log;
    EXPECT_FALSE(store().flush());
    EXPECT_FALSE(store().flush());
    // Still dirty, so the values remain due for a later flush.
    EXPECT_TRUE(store().isDirty());
    EXPECT_EQ(store().getString("userName"), "Ana");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("blocker"), std::string::npos) << log.lines[0];
}

// A quit whose save fails once (a sync or rename that fails, a folder briefly away) tries the
// save again before the game ends, instead of leaving the last change unsaved.
TEST_F(SettingsTest, AQuitWhoseSaveFailsOnceTriesAgain) {
    writeText(dir_ + "/blocker", "");
    const std::string path = dir_ + "/blocker/settings.json";
    store().open(path);
    store().setFloat("bestTime0", 21.75f);
    LogCapture log;
    std::thread cleared([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fs::remove(dir_ + "/blocker");
    });
    engine::Director::instance().end();
    cleared.join();
    engine::Director::instance().reset();
    EXPECT_FALSE(store().isDirty());
    EXPECT_NE(readText(path).find("21.75"), std::string::npos) << readText(path);
}

// A settings path that is a link (into a synced folder, say) is saved through to the link's
// target, which gets every save, and the link stays a link; a link to a file not yet there
// makes the file where the link points.
TEST_F(SettingsTest, ALinkIsSavedThroughToItsTarget) {
    fs::create_directories(dir_ + "/synced");
    fs::create_directories(dir_ + "/home");
    writeText(dir_ + "/synced/settings.json", R"({"userName": "Ana"})");
    struct LinkCase {
        std::string link, target;
    };
    const LinkCase cases[] = {
        {dir_ + "/home/settings.json", "../synced/settings.json"},
        {dir_ + "/home/new.json", dir_ + "/synced/new.json"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.link);
        fs::create_symlink(c.target, c.link);
        store().open(c.link);
        store().setFloat("bestTime0", 12.5f);
        ASSERT_TRUE(store().flush());
        EXPECT_TRUE(fs::is_symlink(c.link)) << "the link was replaced by a file";
        const fs::path target = fs::path(c.link).parent_path() / c.target;
        EXPECT_NE(readText(target.string()).find("12.5"), std::string::npos);
        store().clearInMemory();
        store().open(c.link);
        EXPECT_EQ(store().getFloat("bestTime0"), 12.5f);
    }
    EXPECT_EQ(store().getString("userName"), "");  // new.json began empty
}

// Another program (or a copy through another link to the same file) holds the folder of the
// file locked: the start goes on after a bounded wait, says so, and the saves stay in
// memory until the lock is free.
TEST_F(SettingsTest, ALockedFolderIsWaitedForABoundedTimeAndSavesWaitInMemory) {
    fs::create_directories(dir_ + "/synced");
    fs::create_directories(dir_ + "/home");
    writeText(dir_ + "/synced/settings.json", R"({"userName": "Ana"})");
    const std::string link = dir_ + "/home/settings.json";
    fs::create_symlink(dir_ + "/synced/settings.json", link);
    const int held = ::open((dir_ + "/synced").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    LogCapture log;
    auto opening = std::async(std::launch::async, [&] { store().open(link); });
    if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ::close(held);
        opening.wait();
        FAIL() << "the start waited for the lock without end";
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("/synced is locked by another program"), std::string::npos)
        << log.lines[0];
    EXPECT_EQ(store().getString("userName"), "Ana") << "read without the lock";
    EXPECT_NE(store().savingProblem(), "");
    store().setString("userName", "Bea");
    EXPECT_FALSE(store().flush());
    EXPECT_TRUE(store().isDirty());

    ::close(held);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(store().savingProblem(), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(readText(dir_ + "/synced/settings.json").find("Bea"), std::string::npos);
}

// Runs `body` in a child process under a user that file permissions apply to (root passes
// them all); the child's exit code.
int exitCodeWithPermissions(const std::string& folder, const std::function<int()>& body) {
    constexpr uid_t kNobody = 65534;
    const bool root = ::getuid() == 0;
    if (root && ::chown(folder.c_str(), kNobody, kNobody) != 0) return 101;
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it.
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) _exit(102);
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // runner.
        _exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 103;
    return WEXITSTATUS(status);
}

TEST_F(SettingsTest, AFileItCouldNotReadIsNeverWrittenOver) {
    const std::string folder = dir_ + "/home";
    // mkdtemp gives dir_ mode 0700; it is widened to 0755 so the child's user can pass through to
    // this folder.
    fs::create_directories(folder);
    ::chmod(dir_.c_str(), 0755);
    const std::string path = folder + "/settings.json";
    const std::string stored = R"({"bHasSavedRecords": true, "bestTime0": 3.5})";
    const int code = exitCodeWithPermissions(folder, [&] {
        // Written in the child so that its user owns the file and may change its mode.
        writeText(path, stored);
        // Neither readable nor, in a folder it cannot write, to be moved aside.
        if (::chmod(path.c_str(), 0) != 0 || ::chmod(folder.c_str(), 0555) != 0) return 10;
        int said = 0;
        engine::setLogSink([&](const std::string& line) {
            said += line.find("not written over") != std::string::npos;
        });
        store().open(path);
        if (!store().values().empty() || said != 1) return 11;
        store().setFloat("bestTime1", 9.5f);
        if (store().flush()) return 12;
        store().setString("userName", "Ana");
        if (store().flush()) return 13;
        // The count is still the one from open: the two refused flushes did not repeat the
        // message.
        if (said != 1) return 14;
        // The folder can be written now, the file still not read: it is kept aside whole
        // before anything is written.
        ::chmod(folder.c_str(), 0755);
        // Renaming needs write permission on the folder, not read permission on the file, so the
        // unreadable file can now be moved.
        if (!store().flush()) return 15;
        ::chmod((path + ".corrupt").c_str(), 0600);
        if (readText(path + ".corrupt") != stored) return 16;
        // Opening again replaces the values in memory, so both edits made while writing was
        // refused must have reached the new file.
        store().open(path);
        if (store().getFloat("bestTime1") != 9.5f || store().getString("userName") != "Ana")
            return 17;
        return 0;
    });
    EXPECT_EQ(code, 0) << "the step that failed (see the body)";
}

TEST_F(SettingsTest, ATableTooLargeToReadBackIsNotWritten) {
    store().setString("userName", "Ana");
    ASSERT_TRUE(store().flush());
    // 2 << 20 is 2 MiB of text, twice the limit named in the message.
    store().setString("userName", std::string(2 << 20, 'n'));
    LogCapture log;
    EXPECT_FALSE(store().flush());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("larger than 1 MiB"), std::string::npos) << log.lines[0];
    store().open(path_);
    EXPECT_EQ(store().getString("userName"), "Ana") << "the last table the game can read stays";
}

TEST_F(SettingsTest, OnlyItsOwnTemporaryFilesAreRemovedAndOnlyUnderTheLock) {
    const std::string folder = fs::path(path_).parent_path().string();
    fs::create_directories(folder);
    // Near misses of the temporary name: without the leading dot, or without the tmp- part. The
    // stale file below has both.
    const std::vector<std::string> users = {"settings.json.backup", "settings.json.abc123",
                                            "settings.json.tmp-abc123", ".settings.json.old"};
    for (const std::string& name : users) writeText(folder + "/" + name, "mine");
    const std::string stale = folder + "/.settings.json.tmp-Zq81xY";
    writeText(stale, "{\"half\": ");

    // While another copy holds the lock (it may be writing that very file), nothing goes.
    const int other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // Runs on its own thread because reopen has to wait for the lock. flock belongs to the open
    // file description, so a second open of the folder conflicts even within one process.
    std::thread opener([this] { reopen(); });
    // Gives the opener time to reach the lock; a slow start cannot make the next check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(fs::exists(stale)) << "removed while another copy held the lock";
    ::close(other);
    // Closing the descriptor released the lock; the join ensures the reopen has finished before
    // the folder is checked.
    opener.join();

    EXPECT_FALSE(fs::exists(stale));
    for (const std::string& name : users) EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
}

// Two copies of the game on one file: each one's keys survive the other's saves, and an edit
// that reads what it changes works on the stored value, not on its own older copy.
TEST_F(SettingsTest, TwoStoresOnOneFileLoseNothingOfEachOther) {
    // A second object with its own values plays the other copy of the game.
    Settings other;
    other.open(path_);
    store().setString("userName", "Ana");
    other.setString("oppName", "Sam");
    ASSERT_TRUE(store().flush());
    // This flush has to merge: the file already holds userName, which this store never set.
    ASSERT_TRUE(other.flush());
    EXPECT_EQ(other.getString("userName"), "Ana") << "the table written becomes the values";

    // Reads the count from the table it is handed, not from a captured value, so it can be applied
    // to the stored table.
    const auto increment = [](engine::SettingsTable& t) {
        t.setFloat("count", t.getFloat("count") + 1);
    };
    constexpr int kEach = 40;
    std::thread second([&] {
        for (int i = 0; i < kEach; ++i) {
            other.edit(increment);
            other.save();
        }
        ASSERT_TRUE(other.flush());
    });
    for (int i = 0; i < kEach; ++i) {
        store().edit(increment);
        store().save();
    }
    ASSERT_TRUE(store().flush());
    // Both stores must have finished writing before the reopen. 40 increments from each give 80; a
    // lost update would leave fewer.
    second.join();
    reopen();
    EXPECT_EQ(store().getFloat("count"), float(2 * kEach));
    EXPECT_EQ(store().getString("userName"), "Ana");
    EXPECT_EQ(store().getString("oppName"), "Sam");
    other.open("");
}

TEST_F(SettingsTest, SavesInTheBackgroundKeepTheirOrder) {
    for (int i = 0; i < 300; ++i) {
        store().setFloat("n", float(i));
        store().setString("last", std::to_string(i));
        // Saves without waiting, so many can be pending. If an older one landed after a newer one,
        // the file would end on a number below 299.
        store().save();
    }
    ASSERT_TRUE(store().flush());
    EXPECT_FALSE(store().isDirty());
    reopen();
    EXPECT_EQ(store().getFloat("n"), 299.0f);
    EXPECT_EQ(store().getString("last"), "299");
}

// A host that copies the file elsewhere hears of every save once it is on disk, and of
// nothing else: not of a frame with nothing to write, not of a write that failed.
TEST_F(SettingsTest, TheOwnerHearsOfEachSaveOnceItIsOnDisk) {
    int told = 0;
    std::uintmax_t sizeWhenTold = 0;
    store().setSavedListener([&] {
        ++told;
        sizeWhenTold = fs::file_size(path_);
    });
    const std::uint64_t before = store().savesOnDisk();
    store().setString("userName", "Ana");
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(sizeWhenTold, fs::file_size(path_));
    EXPECT_EQ(store().savesOnDisk(), before + 1);
    store().save();
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(told, 1);

    writeText(dir_ + "/blocker", "");
    store().open(dir_ + "/blocker/settings.json");
    store().setString("userName", "Bo");
    LogCapture log;
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store().savesOnDisk(), before + 1);
    store().setSavedListener(nullptr);
}

}  // namespace
}  // namespace res
