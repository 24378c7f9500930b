// Standard input's form, block by block: the reads of a pipe or a console may end anywhere, in
// a byte-order mark, between the bytes of a UTF-16 code unit or between the halves of a pair.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "input_text.hpp"

namespace {

using quorvane::tools::appendUtf16;
using quorvane::tools::InputText;

// All of `bytes` through one decoder, in reads of `block` bytes.
std::string decodeInBlocks(std::string_view bytes, std::size_t block) {
    InputText text;
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += block) {
        out.append(text.decode(bytes.substr(at, block)));
    }
    out.append(text.finish());
    return out;
}

struct Form {
    std::string_view name;
    std::string_view bytes;
    std::string_view text;
};

using namespace std::string_view_literals;

const Form kForms[] = {
    {"plain", "2\n+\n3\n=\n", "2\n+\n3\n=\n"},
    {"UTF-8 mark",
     "\xEF\xBB\xBF"
     "2\n=",
     "2\n="},
    {"UTF-8 mark alone", "\xEF\xBB\xBF", ""},
    {"start of a mark alone", "\xEF\xBB", "\xEF\xBB"},
    {"one byte", "7", "7"},
    {"not a mark", "\xEF\xBC\x8B", "\xEF\xBC\x8B"}, // fullwidth plus
    {"mark later", "1\xEF\xBB\xBF", "1\xEF\xBB\xBF"},
    {"UTF-16LE",
     "\xFF\xFE"
     "2\0\r\0\n\0"sv,
     "2\r\n"},
    {"UTF-16BE",
     "\xFE\xFF\0"
     "2\0\n"sv,
     "2\n"},
    {"UTF-16LE beyond U+FFFF", "\xFF\xFE\x3D\xD8\x00\xDE"sv, "\xF0\x9F\x98\x80"},
    {"UTF-16LE lone high surrogate",
     "\xFF\xFE\x00\xD8"
     "1\0"sv,
     "\xED\xA0\x80"
     "1"},
    {"UTF-16LE lone high at the end", "\xFF\xFE\x00\xD8"sv, "\xED\xA0\x80"},
    {"UTF-16LE lone low surrogate", "\xFF\xFE\x00\xDC"sv, "\xED\xB0\x80"},
    {"UTF-16LE odd byte",
     "\xFF\xFE"
     "1\0\xFF"sv,
     "1\xFF"},
    {"UTF-16 mark alone", "\xFF\xFE", ""},
};

// Every split of the input gives the same text as one read: a read of one byte, of two, of three.
TEST(InputText, GivesTheSameTextWhereverAReadEnds) {
    for (const Form& form : kForms) {
        for (std::size_t block :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
            EXPECT_EQ(decodeInBlocks(form.bytes, block), form.text)
                << form.name << ", reads of " << block << " bytes";
        }
    }
}

// A console read ends after 4,096 units, which may be between the halves of a pair: the first
// half waits for the second instead of being lost or shown as a lone surrogate.
TEST(InputText, KeepsAPairSplitBetweenReads) {
    std::u16string first(4095, u'1');
    first.push_back(u'\xD83D');
    char16_t held = 0;
    std::string out;
    appendUtf16(first, held, out);
    EXPECT_EQ(out, std::string(4095, '1'));
    EXPECT_EQ(held, u'\xD83D');
    appendUtf16(u"\xDE00\r\n", held, out);
    EXPECT_EQ(out, std::string(4095, '1') + "\xF0\x9F\x98\x80\r\n");
    EXPECT_EQ(held, 0);
    // A high half followed by no low one is shown as itself, before what follows.
    appendUtf16(u"\xD800", held, out);
    appendUtf16(u"2", held, out);
    EXPECT_EQ(out.substr(out.size() - 4), "\xED\xA0\x80"
                                          "2");
}

} // namespace
