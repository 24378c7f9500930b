#pragma once

// For every Qt so far, 6.4 to 6.8: Qt's AT-SPI bridge does not pass a change of a control's
// defaultButton state on to the bus. Once the oldest Qt the program is built with sends it
// (a StateChanged "is-default" signal on the bus for a QAccessibleStateChangeEvent with
// defaultButton set; the e2e accessibility check shows it with this file's call taken out),
// delete this file and atspi_state_signal.cpp, the call of tellAtspiStateChanged() in
// main_window.cpp, its line and the QUORVANE_ATSPI lines in ui/qt/CMakeLists.txt
// (ui/qt/a11y/README.md).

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
