/*
 * Turns the desktop's font size and the screen's free room into one factor, which TwipsScale then
 * applies to the layout's lengths.
 */
#include "window_scale.hpp"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontInfo>

namespace quorvane::ui::qt {

double windowScale(const QFont& desktop, const QSize& available) {
    // The size the desktop asks for; a font given in pixels says it through the face matched.
    const double points =
        desktop.pointSizeF() > 0 ? desktop.pointSizeF() : QFontInfo(desktop).pointSizeF();
    // A 12 pt font gives 12 / 9, about 1.33; 9 pt or less gives 1.0.
    double factor = points > kDesignFontPoints ? points / kDesignFontPoints : 1.0;
    if (factor > 1.0 && available.isValid()) {
        const double width = model::twipsToPixels(model::kClientWidth);
        const double height = model::twipsToPixels(model::kClientHeight);
        factor = std::min({factor, (available.width() - kFrameAllowance.width()) / width,
                           (available.height() - kFrameAllowance.height()) / height});
    }
    // On a screen too small even for the design, the quotients fall below 1 and the design size
    // wins.
    return std::max(1.0, factor);
}

int TwipsScale::pixels(int twips) const {
    if (factor_ == 1.0) {
        return model::twipsToPixels(twips);
    }
    return static_cast<int>(std::lround(twips * factor_ / model::kTwipsPerPixel));
}

} // namespace quorvane::ui::qt
