// The layout table as the window tests read it: its texts as JSON strings, and the whole of it
// reaching the file, or a failure told where the disk is full.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "layout_json.hpp"

namespace {

using namespace quorvane::ui::model;
using namespace std::string_view_literals;

TEST(JsonString, EscapesWhatJsonRequiresAndPassesTheRest) {
    struct Row {
        std::string_view text;
        std::string_view json;
    };
    const Row rows[] = {
        {"", R"("")"},
        {"Quorvane - v4.0.0", R"("Quorvane - v4.0.0")"},
        {R"(say "5")", R"("say \"5\"")"},
        {R"(C:\Quorvane\)", R"("C:\\Quorvane\\")"},
        {R"(\")", R"("\\\"")"},
        // Every control character as \u and four hex digits, the zero byte too.
        {"a\nb", R"("a\u000ab")"},
        {"\t\r", R"("\u0009\u000d")"},
        {"\x01\x1f"sv, R"("\u0001\u001f")"},
        {"1\0002"sv, R"("1\u00002")"},
        // The blank, DEL and every byte of UTF-8 are no control characters of JSON's.
        {" ~\x7f", "\" ~\x7f\""},
        {"Quadratwurzel \xc3\xbc \xe2\x88\x9a", "\"Quadratwurzel \xc3\xbc \xe2\x88\x9a\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.json));
        EXPECT_EQ(jsonString(row.text), row.json);
    }
}

// A file of its own in the test's temporary folder, removed again: parallel runs do not meet.
class LayoutFile : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    const std::filesystem::path path_ =
        std::filesystem::path(::testing::TempDir()) /
        ("quorvane-layout-json-" + std::to_string(std::random_device{}()) + ".json");
};

TEST_F(LayoutFile, HoldsTheWholeTable) {
    const std::string json = layoutJson();
    std::FILE* out = std::fopen(path_.string().c_str(), "wb");
    ASSERT_NE(out, nullptr) << path_;
    EXPECT_TRUE(writeAndClose(out, json));
    std::ifstream in(path_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), json);
}

// /dev/full takes no byte. Through a buffer the table fits in, the write succeeds and the close
// fails; without one, the write itself fails and the close then has nothing left to fail on. A
// Windows program has no such device (under Wine the path opens, but the full device is not
// reported the same way).
TEST(WriteAndClose, AFullDiskFailsWhereverItShows) {
#ifdef _WIN32
    GTEST_SKIP() << "no /dev/full for a Windows program";
#endif
    for (const bool buffered : {true, false}) {
        SCOPED_TRACE(buffered ? "buffered" : "unbuffered");
        std::FILE* full = std::fopen("/dev/full", "wb");
        if (full == nullptr) {
            GTEST_SKIP() << "no /dev/full here";
        }
        if (!buffered) {
            ASSERT_EQ(std::setvbuf(full, nullptr, _IONBF, 0), 0);
        }
        EXPECT_FALSE(writeAndClose(full, layoutJson()));
    }
}

} // namespace
