#pragma once

// One character per button press, so that a press sequence is a short printable text: the fuzz
// inputs, the seed corpus and the soak's reports all use it.
//
//   0-9 digits   .  point      <  Backspace  A  C/AC
//   +  -  x  /   ^  x^y        =  equals     %  percent
//   M  M+        m  M-         R  MR
//   i  1/x       ~  +/-        h  Show Hex
//   q  Sqrt      w  Sqr        c  x^3        !  factorial
//   s  Sin       o  Cos        t  Tan
//
// Blanks and line ends are no press, so a seed may be written in readable lines. Any other byte b
// is the button numbered b % kButtonCount in the order of the Button enum, so every fuzz input is a valid
// press sequence.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "buttons.hpp"

namespace quorvane::robustness {

// The letters in the order of the Button enum.
inline constexpr std::string_view kKeyLetters = "0123456789.<A+-x/^=%MmRi~hqwc!sot";
static_assert(tableHasEveryButton<"kKeyLetters (tests/robustness/key_letters.hpp)",
                                  firstButtonPast(kKeyLetters.size())>());
static_assert(kKeyLetters.size() <= kButtonCount,
              "kKeyLetters (tests/robustness/key_letters.hpp) has more letters than buttons");

inline char keyLetter(Button button) { return kKeyLetters[static_cast<std::size_t>(button)]; }

inline std::optional<Button> pressForByte(std::uint8_t byte) {
    if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') {
        return std::nullopt;
    }
    const std::size_t letter = kKeyLetters.find(static_cast<char>(byte));
    return static_cast<Button>(letter != std::string_view::npos ? letter : byte % kButtonCount);
}

inline std::vector<Button> decodePresses(std::span<const std::uint8_t> bytes) {
    std::vector<Button> presses;
    presses.reserve(bytes.size());
    for (std::uint8_t byte : bytes) {
        if (const std::optional<Button> button = pressForByte(byte)) {
            presses.push_back(*button);
        }
    }
    return presses;
}

inline std::string keyLetters(std::span<const Button> presses) {
    std::string text;
    text.reserve(presses.size());
    for (Button button : presses) {
        text += keyLetter(button);
    }
    return text;
}

// The same presses by caption, as quorvane-keys and the engine tests write them.
inline std::string captions(std::span<const Button> presses) {
    std::string text;
    for (Button button : presses) {
        if (!text.empty()) {
            text += ' ';
        }
        const ButtonInfo& info = buttonInfo(button);
        // A caption with a blank in it is written by its control's name.
        text += info.caption.find(' ') == std::string_view::npos ? info.caption : info.name;
    }
    return text;
}

} // namespace quorvane::robustness
