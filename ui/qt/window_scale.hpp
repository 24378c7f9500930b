#pragma once

#include <QRect>
#include <QSize>

#include "window_layout.hpp"

class QFont;

namespace quorvane::ui::qt {

// How much larger than its design the window is drawn. The layout was drawn for a 9 pt desktop
// font; a larger one makes the whole window larger by its size over 9 pt, as a higher dpi does,
// so that the captions keep their size instead of shrinking to fit. Never below 1, and never so
// large that the window with its frame leaves the screen's available area.
double windowScale(const QFont& desktop, const QSize& available);

// Lengths in twips to pixels at a scale: exactly model::twipsToPixels at 1.
class TwipsScale {
public:
    explicit TwipsScale(double factor) : factor_(factor) {}

    double factor() const { return factor_; }
    int pixels(int twips) const;
    QRect pixels(const model::TwipsRect& r) const {
        return {pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height)};
    }

private:
    double factor_;
};

// The font size the layout was drawn for, and the room a window manager's frame takes around the
// client area (title bar and borders), kept free when the window is fitted to the screen.
inline constexpr double kDesignFontPoints = 9.0;
inline constexpr QSize kFrameAllowance{16, 48};

} // namespace quorvane::ui::qt
