#include "caption_font.hpp"

#include <algorithm>
#include <cmath>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPushButton>

namespace quorvane::ui {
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

} // namespace

QFont captionFont(const QFont& desktop, std::span<QPushButton* const> buttons) {
    QFont font = desktop;
    double points = QFontInfo(desktop).pointSizeF();
    double over = overfill(font, buttons);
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

} // namespace quorvane::ui
