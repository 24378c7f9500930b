#include "announcement.hpp"

#include <cstddef>

namespace quorvane::ui::model {
namespace {

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool isHexLetter(char c) noexcept { return c >= 'A' && c <= 'F'; }
bool isHexDigit(char c) noexcept { return isDigit(c) || isHexLetter(c); }

// A catalog's text with its %1 filled in; a translation that lost the %1 still says the argument.
std::string withArgument(std::string_view pattern, std::string_view argument) {
    const std::size_t at = pattern.find("%1");
    if (at == std::string_view::npos) {
        return std::string(pattern) + (argument.empty() ? "" : " ") + std::string(argument);
    }
    return std::string(pattern.substr(0, at)) + std::string(argument) +
           std::string(pattern.substr(at + 2));
}

// Words joined by single blanks, however many are empty.
class Sentence {
public:
    void add(std::string_view word) {
        if (word.empty()) {
            return;
        }
        if (!text_.empty()) {
            text_ += ' ';
        }
        text_ += word;
    }
    void add(char c) { add(std::string_view(&c, 1)); }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// A hexadecimal number: what Show Hex writes, and nothing else writes a hex letter without the
// sign an exponent has ("1E+15" is decimal, "1E5" hexadecimal). The display is not empty:
// spokenDisplay has said an empty one before it asks.
bool readsAsHex(std::string_view display, std::optional<Button> pressed) {
    bool letter = false;
    for (char c : display) {
        if (!isHexDigit(c)) {
            return false;
        }
        letter = letter || isHexLetter(c);
    }
    return letter || pressed == Button::cmdShowHex;
}

// The exponent after "E": its sign as a word, its digits as one number without leading zeros
// ("-05" is "minus 5"). Returns where the exponent ends.
std::size_t sayExponent(std::string_view display, std::size_t at, const SpokenWords& words,
                        Sentence& said) {
    Sentence exponent;
    if (display[at] == '-') {
        exponent.add(words.minus);
    }
    if (display[at] == '-' || display[at] == '+') {
        ++at;
    }
    std::size_t end = at;
    while (end < display.size() && isDigit(display[end])) {
        ++end;
    }
    std::string_view digits = display.substr(at, end - at);
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    exponent.add(digits);
    said.add(withArgument(words.exponent, exponent.take()));
    return end;
}

// A number as written in the display ("-1.25E-05"), and whatever else is left in it, sign by sign:
// the digits before the point as one number, each digit after it on its own.
std::string sayNumber(std::string_view display, const SpokenWords& words) {
    Sentence said;
    std::string whole; // digits not yet said, before the point
    bool afterPoint = false;
    std::size_t i = 0;
    while (i < display.size()) {
        const char c = display[i];
        if (isDigit(c) && !afterPoint) {
            whole += c;
            ++i;
            continue;
        }
        said.add(whole);
        whole.clear();
        const bool exponentFollows =
            c == 'E' && i > 0 && isDigit(display[i - 1]) && i + 1 < display.size() &&
            (isDigit(display[i + 1]) || ((display[i + 1] == '-' || display[i + 1] == '+') &&
                                         i + 2 < display.size() && isDigit(display[i + 2])));
        if (exponentFollows) {
            i = sayExponent(display, i + 1, words, said);
            afterPoint = false;
            continue;
        }
        if (c == '.') {
            said.add(words.point);
            afterPoint = true;
        } else if (c == '-') {
            said.add(words.minus);
        } else if (c != ' ') {
            said.add(c); // a digit after the point, or any other sign, on its own
        }
        ++i;
    }
    said.add(whole);
    return said.take();
}

} // namespace

SpokenWords spokenWords(const std::function<std::string(const WindowText&)>& translate) {
    SpokenWords words;
    words.empty = translate(kEmptyDisplayText);
    words.point = translate(kPointText);
    words.minus = translate(kMinusText);
    words.exponent = translate(kExponentText);
    words.copied = translate(kCopiedText);
    for (std::size_t i = 0; i < kMessageTexts.size(); ++i) {
        words.messages[i] = translate(kMessageTexts[i]);
    }
    return words;
}

std::string spokenDisplay(std::string_view display, std::optional<Button> pressed,
                          const SpokenWords& words) {
    if (display.empty()) {
        return words.empty;
    }
    for (std::size_t i = 0; i < kMessageTexts.size(); ++i) {
        if (display == kMessageTexts[i].english) {
            return words.messages[i];
        }
    }
    if (readsAsHex(display, pressed)) {
        // A comma after each digit: without it espeak-ng's English voice says a letter four times
        // or more as three ("F F F F" as "F F F") and an "A" before another digit as the article.
        std::string said;
        for (char c : display) {
            said += said.empty() ? "" : ", ";
            said += c;
        }
        return said;
    }
    return sayNumber(display, words);
}

std::string spokenCopy(std::string_view display, std::optional<Button> lastPressed,
                       const SpokenWords& words) {
    return withArgument(words.copied, spokenDisplay(display, lastPressed, words));
}

} // namespace quorvane::ui::model
