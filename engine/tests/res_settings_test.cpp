#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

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
        path_ = dir_ + "/nested/pitcrew/settings.json";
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
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
    }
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
    EXPECT_FALSE(store().getBool("number", false));
    EXPECT_TRUE(store().hasKey("number"));
    EXPECT_FALSE(store().hasKey("absent"));
}

TEST_F(SettingsTest, WritesLeaveOnlyTheSettingsFile) {
    store().setString("a", "1");
    ASSERT_TRUE(store().flush());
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
    const char* name;
    std::string contents;
};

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
    writeText(path_, R"({"userName": "Ana", "list": [1], "nothing": null, "bestTime0": 12})");
    LogCapture log;
    reopen();
    EXPECT_EQ(log.lines.size(), 2u);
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
    LogCapture log;
    EXPECT_FALSE(store().flush());
    EXPECT_FALSE(store().flush());
    EXPECT_TRUE(store().isDirty());
    EXPECT_EQ(store().getString("userName"), "Ana");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("blocker"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace res
