#pragma once

#include <QString>

namespace quorvane::ui::qt {

// For Qt before 6.8, whose AT-SPI bridge hands every key to the accessibility registry while a
// screen reader listens for keys, and gives the registry 100 ms to answer. A reader that is busy
// (Orca during a burst of keys) answers later, and for each key the bridge writes one warning,
// "QSpiApplication::keyEventError ...NoReply...", then delivers the key as if the reader had
// let it through, which is what happens anyway. A burst of 13,500 keys wrote 39,454 such lines
// (10 MB) to standard error, burying every other message. Nothing the program can do makes the
// reader answer sooner, and the warning is Qt's uncategorised one, so it is filtered by its text.
//
// Delete both files and their call in app/qt_main.cpp once the oldest Qt built with is 6.8,
// whose bridge no longer sends keys through the registry.
bool isBridgeKeyTimeout(const QString& message);

// Installs a message handler that drops exactly those warnings and passes on every other message
// to the handler installed before it.
void dropBridgeKeyTimeouts();

} // namespace quorvane::ui::qt
