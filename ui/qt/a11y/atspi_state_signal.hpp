#pragma once

#include <string_view>

class QObject;

namespace quorvane::ui::qt {

// Tells screen readers on the AT-SPI accessibility bus that one state of a control changed
// ("is-default" on, say), as the signal a toolkit's bridge sends for it.
//
// Qt's bridge passes only a few kinds of state change on to the bus; a change of the default
// button is not among them, and a screen reader that keeps the states it was last told of goes on
// naming the old default button. This sends the signal itself, through the bridge's own connection
// to the accessibility bus and under the object path the bridge gives the control, so that it
// reaches screen readers exactly as the bridge's own signals do.
//
// It does nothing while no assistive technology is active or the bridge has no connection yet,
// and everywhere but on the desktops that have the bus.
void tellAtspiStateChanged(QObject& control, std::string_view state, bool on);

} // namespace quorvane::ui::qt
