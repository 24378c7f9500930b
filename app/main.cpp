#include <unistd.h>

#include <QApplication>
#include <QByteArray>

#include "main_window.hpp"

namespace {

// Without a session bus in the environment, D-Bus autolaunches one on the X display for the
// accessibility layer (dbus-launch and a dbus-daemon), which outlives the window until the X
// server ends and which no screen reader could find. The bus is looked for only where a session
// keeps it, the runtime directory: a missing bus then stays missing.
void noAutolaunchedSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty()) {
        runtimeDir = "/run/user/" + QByteArray::number(::getuid());
    }
    // D-Bus addresses escape bytes as URLs do, "~" included.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QByteArray(runtimeDir + "/bus").toPercentEncoding("/", "~"));
}

} // namespace

int main(int argc, char* argv[]) {
    noAutolaunchedSessionBus();
    // The calculator reads no command line: Qt is shown the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    // Ties the window to its menu entry where the platform asks (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));

    // Closing the window, the only one, ends the loop and the program.
    quorvane::ui::mainFrm window;
    window.show();
    return QApplication::exec();
}
