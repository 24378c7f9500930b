#include "key_error_filter.hpp"

#include <QtGlobal>

namespace quorvane::ui::qt {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
namespace {

QtMessageHandler passOn = nullptr;

void filtered(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && isBridgeKeyTimeout(message)) {
        return;
    }
    if (passOn != nullptr) {
        passOn(type, context, message);
    } else {
        qt_message_output(type, context, message);
    }
}

} // namespace
#endif

bool isBridgeKeyTimeout(const QString& message) {
    // Qt writes the error's name and text after the prefix: only a reply that never came, not
    // another error of the registry's, is the reader being busy.
    return message.startsWith(QLatin1String("QSpiApplication::keyEventError")) &&
           message.contains(QLatin1String("org.freedesktop.DBus.Error.NoReply"));
}

void dropBridgeKeyTimeouts() {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    static bool installed = false;
    if (!installed) {
        installed = true;
        passOn = qInstallMessageHandler(filtered);
    }
#endif
}

} // namespace quorvane::ui::qt
