#pragma once

#include <span>

#include <QFont>
#include <QSize>
#include <QString>

class QPushButton;

namespace quorvane::ui::qt {

// The buttons' font: the desktop's own, made only as much smaller as it takes for every caption
// to fit inside its button with a margin to spare. The buttons keep their sizes whatever the
// desktop's font, so a wide or large face would otherwise be cut at both ends ("3ackspace").
QFont captionFont(const QFont& desktop, std::span<QPushButton* const> buttons);

// Whether every caption fits its button in this font, measured as it is drawn.
bool captionsFit(const QFont& font, std::span<QPushButton* const> buttons);

// The face a font comes to on this system, family and style ("Noto Sans Regular").
QString faceOf(const QFont& font);

// One caption and the size of its button, in pixels.
struct CaptionBox {
    QString caption;
    QSize size;
};

// Everything captionFont's answer depends on besides the face, as one line of text: the desktop's
// font as the desktop gives it, the screen's dots per inch and pixel ratio, the captions with their
// buttons' sizes, the rules of the fit and Qt's version. Two starts with the same key and the same
// face get the same font.
QString captionFitKey(const QFont& desktop, double dotsPerInch, double pixelRatio,
                      std::span<const CaptionBox> boxes);

// Room kept free between a caption and its button's frame, on each side, in pixels.
inline constexpr int kCaptionMargin = 3;

} // namespace quorvane::ui::qt
