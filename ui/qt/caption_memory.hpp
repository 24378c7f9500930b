#pragma once

#include <optional>

#include <QString>

namespace quorvane::ui::qt {

// What the buttons' font came to at an earlier start, kept in the user's cache directory: a start
// under the same desktop font, screen and buttons draws its captions at that size at once, with
// no measuring before the first paint. The window confirms it once that paint is on the screen
// (the same face, every caption fitting as drawn) and measures again where it does not hold.
struct CaptionFit {
    // The size the captions were drawn at, in points; 0 where the desktop's own font fitted as it
    // is, whatever unit the desktop gives its size in.
    double points = 0.0;
    // The face the desktop's font came to ("Noto Sans Regular"): installing or removing fonts can
    // change it with nothing else changed.
    QString face;
};

// The file holding the fit: $XDG_CACHE_HOME/quorvane/caption-fit, where it is kept for the one key
// it was measured under (captionFitKey, caption_font.hpp). It is only a shortcut: one that is missing, unreadable, garbled or for
// another key is the same as none, and one that cannot be written is not kept.
class CaptionMemory {
public:
    explicit CaptionMemory(QString key);

    std::optional<CaptionFit> recall() const;
    void remember(const CaptionFit& fit) const;

    static QString path();

private:
    QString key_;
};

} // namespace quorvane::ui::qt
