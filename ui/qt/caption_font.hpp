#pragma once

#include <span>

#include <QFont>

class QPushButton;

namespace quorvane::ui::qt {

// The buttons' font: the desktop's own, made only as much smaller as it takes for every caption
// to fit inside its button with a margin to spare. The buttons keep their sizes whatever the
// desktop's font, so a wide or large face would otherwise be cut at both ends ("3ackspace").
QFont captionFont(const QFont& desktop, std::span<QPushButton* const> buttons);

// Room kept free between a caption and its button's frame, on each side, in pixels.
inline constexpr int kCaptionMargin = 3;

} // namespace quorvane::ui::qt
