#include "caption_font.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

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

// Within this of fitting, a font measured by its letters is measured again as drawn.
constexpr double kLetterTolerance = 1.05;

// The same, from one measurement of the letters: each caption's width as the sum of its letters'
// advances, read from the face without laying the caption out as text. The desktop's own size is
// only measured, never drawn, when the captions end up smaller; laying 33 captions out there,
// with a text shaper of its own for that size, costs more start-up time than the measurement is
// worth. Each caption's part is kept in `byCaption`, in the buttons' order.
double overfillByLetters(const QFont& font, std::span<QPushButton* const> buttons,
                         std::vector<double>& byCaption) {
    const QFontMetricsF metrics(font);
    std::map<QChar, double> advances;
    double worst = 0.0;
    byCaption.clear();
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
        byCaption.push_back(advance / width);
        worst = std::max({worst, advance / width, metrics.height() / height});
    }
    return worst;
}

// overfill's answer wherever it is above 1, and 1 or less wherever overfill's is, from the
// letters' measurement: kerning moves a caption by a fraction of a pixel either way, well within
// kLetterTolerance, so a caption whose letters fit with that much to spare fits as drawn. Only
// the others (in the usual fonts the one or two longest captions) are laid out as drawn at this
// point; every caption is laid out once anyway when the first paint draws it.
double overfillNearFit(const QFont& font, std::span<QPushButton* const> buttons,
                       const std::vector<double>& byCaption) {
    const QFontMetricsF metrics(font);
    double worst = 0.0;
    for (std::size_t at = 0; at < buttons.size(); ++at) {
        const QPushButton* button = buttons[at];
        const double width = button->width() - 2 * (kFrame + kCaptionMargin);
        const double height = button->height() - 2 * kFrame;
        const double caption = byCaption[at] * kLetterTolerance <= 1.0
                                   ? byCaption[at]
                                   : metrics.horizontalAdvance(button->text()) / width;
        worst = std::max({worst, caption, metrics.height() / height});
    }
    return worst;
}

// Spacing between letters or words is added only as a text is laid out: a font with either is
// measured as drawn from the start.
bool spaced(const QFont& font) { return font.letterSpacing() != 0 || font.wordSpacing() != 0; }

// overfill's answer wherever it is above 1, and 1 or less wherever overfill's is: by the letters
// where they are far enough from fitting to tell, as drawn where they are not.
double measuredOverfill(const QFont& font, std::span<QPushButton* const> buttons) {
    if (spaced(font)) {
        return overfill(font, buttons);
    }
    std::vector<double> byCaption;
    const double over = overfillByLetters(font, buttons, byCaption);
    return over > kLetterTolerance ? over : overfillNearFit(font, buttons, byCaption);
}

} // namespace

QFont captionFont(const QFont& desktop, std::span<QPushButton* const> buttons) {
    QFont font = desktop;
    double points = QFontInfo(desktop).pointSizeF();
    const double over = measuredOverfill(font, buttons);
    if (over <= 1.0 || points <= 0.0) {
        return font;
    }
    // Widths grow almost in proportion to the size, so one guess lands close; hinting can leave
    // it a little wide, and then it shrinks a step at a time.
    points = std::max(kSmallestPoints, points / over);
    for (;;) {
        const double stepped = std::floor(points / kStepPoints) * kStepPoints;
        font.setPointSizeF(std::max(kSmallestPoints, stepped));
        if (stepped <= kSmallestPoints || measuredOverfill(font, buttons) <= 1.0) {
            return font;
        }
        points = stepped - kStepPoints;
    }
}

} // namespace quorvane::ui::qt
