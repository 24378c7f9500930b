/*
 * Ties the watch's registration with Qt's accessibility layer to the object's own lifetime.
 */
#include "screen_reader_watch.hpp"

namespace quorvane::ui::qt {

ScreenReaderWatch::ScreenReaderWatch() { QAccessible::installActivationObserver(this); }

ScreenReaderWatch::~ScreenReaderWatch() { QAccessible::removeActivationObserver(this); }

} // namespace quorvane::ui::qt
