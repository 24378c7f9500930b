#include "caption_font.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPushButton>

namespace quorvane::ui::qt {
namespace {

constexpr double kStepPoints = 0.25;
constexpr double kSmallestPoints = 6.0;

// Pixels of a button's edge taken by its frame and bevel, on each side, in the usual styles.
constexpr int kFrame = 2;

// How far the font overfills the tightest button: 1 or less when every caption fits.
double overfill(const QFont& font, std::span<QPushButton* const> buttons) {
    const QFontMetricsF metrics(font);
    double worst = 0.0;
    for (const QPushButton* button : buttons) {
        const double width = button->width() - 2 * (kFrame + kCaptionMargin);
        const double height = button->height() - 2 * kFrame;
        worst = std::max(
            {worst, metrics.horizontalAdvance(button->text()) / width, metrics.height() / height});
    }
    return worst;
}

// The same, from one measurement of the letters: each caption's width as the sum of its letters'
// advances, read from the face without laying the caption out as text. The desktop's own size is
// only measured, never drawn, when the captions end up smaller; laying 33 captions out there,
// with a text shaper of its own for that size, costs more start-up time than the measurement is
// worth. Kerning moves a caption by a fraction of a pixel either way, so a font that this says
// fits, or nearly, is measured again as drawn.
double overfillByLetters(const QFont& font, std::span<QPushButton* const> buttons) {
    const QFontMetricsF metrics(font);
    std::map<QChar, double> advances;
    double worst = 0.0;
    for (const QPushButton* button : buttons) {
        const double width = button->width() - 2 * (kFrame + kCaptionMargin);
        const double height = button->height() - 2 * kFrame;
        double advance = 0.0;
        for (const QChar letter : button->text()) {
            auto [at, added] = advances.try_emplace(letter, 0.0);
            if (added) {
                at->second = metrics.horizontalAdvance(letter);
            }
            advance += at->second;
        }
        worst = std::max({worst, advance / width, metrics.height() / height});
    }
    return worst;
}

// Within this of fitting, a font measured by its letters is measured again as drawn.
constexpr double kLetterTolerance = 1.05;

// Spacing between letters or words is added only as a text is laid out: a font with either is
// measured as drawn from the start.
bool spaced(const QFont& font) { return font.letterSpacing() != 0 || font.wordSpacing() != 0; }

} // namespace

QFont captionFont(const QFont& desktop, std::span<QPushButton* const> buttons) {
    QFont font = desktop;
    double points = QFontInfo(desktop).pointSizeF();
    double over = spaced(font) ? overfill(font, buttons) : overfillByLetters(font, buttons);
    if (!spaced(font) && over <= kLetterTolerance) {
        over = overfill(font, buttons);
    }
    if (over <= 1.0 || points <= 0.0) {
        return font;
    }
    // Widths grow almost in proportion to the size, so one guess lands close; hinting can leave
    // it a little wide, and then it shrinks a step at a time.
    points = std::max(kSmallestPoints, points / over);
    for (;;) {
        const double stepped = std::floor(points / kStepPoints) * kStepPoints;
        font.setPointSizeF(std::max(kSmallestPoints, stepped));
        if (stepped <= kSmallestPoints || overfill(font, buttons) <= 1.0) {
            return font;
        }
        points = stepped - kStepPoints;
    }
}

} // namespace quorvane::ui::qt
