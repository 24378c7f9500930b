/*
 * Ties the observer's registration with Qt to the object's lifetime, leaving no dangling pointer.
 */
#include "screen_reader_watch.hpp"

namespace quorvane::ui {

ScreenReaderWatch::ScreenReaderWatch() { QAccessible::installActivationObserver(this); }

ScreenReaderWatch::~ScreenReaderWatch() { QAccessible::removeActivationObserver(this); }

} // namespace quorvane::ui
