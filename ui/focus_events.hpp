#pragma once

namespace quorvane::ui {

// Keys held down or sent faster than anyone can listen move the focus faster than a screen
// reader can follow: each move is an event the reader answers with a round of questions about
// the newly focused button and its window. Where the reader cannot keep up, it falls behind by
// more with every key, and it stays silent long after the keys have stopped.
//
// From here on the program tells assistive technologies of focus moves at most once every
// kFocusSettleMs: a move after a quiet spell is told at once; the moves that follow within that
// time are told as one, the last, when it ends. A move is always told before any other event, so
// nothing is heard out of order. Every other event passes unchanged. Installing twice is harmless.
void coalesceFocusEvents();

inline constexpr int kFocusSettleMs = 100;

} // namespace quorvane::ui
