/*
 * Runs each address in a table through the URL check and through the opening call, with a
 * recording opener in place of the real one, so the two must agree and no browser starts.
 */
#include <string>
#include <vector>

#include "engine/web.h"
#include "res_support.h"

namespace res {
namespace {

struct UrlCase {
    std::string url;
    bool openable;
};

const UrlCase kUrls[] = {
    {"http://example.com", true},
    {"https://www.example.com/mygame/quote?x=1#top", true},
    {"HTTPS://Example.COM", true},
    {"http://user@host:8080/path", true},
    {"http://[::1]:80/", true},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"ftp://x", false},
    {"http://", false},
    {"https://", false},
    {"http:///path", false},
    {"http://:80/", false},
    {"https://a b", false},
    {"https://a\tb", false},
    {"https://example.com/\n", false},
    {"https://example.com/\x7f", false},
    {"httpx://example.com", false},
    {"http:example.com", false},
    {" http://example.com", false},
    {"", false},
};

class UrlTest : public ::testing::TestWithParam<UrlCase> {
  protected:
    void SetUp() override {
        // The lambda holds this fixture, so TearDown must put the previous opener back before the
        // fixture is destroyed.
        old_ = engine::setUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void TearDown() override { engine::setUrlOpener(old_); }
    std::vector<std::string> opened_;

  private:
    engine::UrlOpener old_;
};

TEST_P(UrlTest, OnlyHttpAddressesWithAHostReachTheOpener) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(engine::isOpenableUrl(c.url), c.openable);
    LogCapture log;
    EXPECT_EQ(engine::openURL(c.url), c.openable);
    if (c.openable) {
        EXPECT_EQ(opened_, std::vector<std::string>{c.url});
    } else {
        // A refusal stops before the opener and leaves exactly one log line.
        EXPECT_TRUE(opened_.empty());
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, UrlTest, ::testing::ValuesIn(kUrls));

}  // namespace
}  // namespace res
