#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

#include "a11y/key_error_filter.hpp"
#include "main_window.hpp"
#include "translations.hpp"

namespace {

// On a Wayland desktop Qt would pick its Wayland plugin, where a window can neither place itself
// nor stay out of the task bar. Where an X server is reachable too (Xwayland, on DISPLAY) the
// window opens through it; Wayland remains the fallback, and a platform the user names wins.
void preferX11() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    qputenv("QT_QPA_PLATFORM", wayland ? "xcb;wayland" : "xcb");
}

// While Qt looks for a display its messages are held back: when none can be opened, Qt would
// abort with a page of advice about reinstalling; the program says so in one line and ends with
// status 1 instead. Once a display is open, the held messages go out as they would have.
struct HeldMessage {
    QtMsgType type;
    const char* category; // a logging category's name, which lives as long as the program
    QString text;
};
QList<HeldMessage>* heldMessages = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray line =
            "quorvane: " +
            quorvane::ui::qt::translatedAtStart(quorvane::ui::model::kNoDisplayText).toUtf8();
        std::fprintf(stderr, "%s\n", line.constData());
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages->append({type, context.category, text});
}

// An address list without its autolaunch entries ("autolaunch:", "autolaunch:scope=..."): the
// other transports are tried in their order, as D-Bus would.
QByteArray withoutAutolaunch(const QByteArray& addresses) {
    QByteArrayList kept;
    for (const QByteArray& address : addresses.split(';')) {
        if (!address.trimmed().isEmpty() && !address.trimmed().startsWith("autolaunch:")) {
            kept.append(address);
        }
    }
    return kept.join(';');
}

// Without a session bus in the environment, or with one to be autolaunched ("autolaunch:", as
// some session scripts write), D-Bus starts one on the X display for the accessibility layer
// (dbus-launch and a dbus-daemon), which outlives the window until the X server ends and which no
// screen reader could find. Autolaunch entries are dropped, and where no address is left the bus
// is looked for only where a session keeps it, the runtime directory: a missing bus then stays
// missing.
void noAutolaunchedSessionBus() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) // where the accessibility layer talks D-Bus
    const QByteArray given = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray kept = withoutAutolaunch(given);
    if (!kept.isEmpty()) {
        if (kept != given) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", kept);
        }
        return;
    }
    QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty()) {
        runtimeDir = "/run/user/" + QByteArray::number(::getuid());
    }
    // D-Bus addresses escape bytes as URLs do, "~" included.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QByteArray(runtimeDir + "/bus").toPercentEncoding("/", "~"));
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    noAutolaunchedSessionBus();
    preferX11();
    QList<HeldMessage> held;
    heldMessages = &held;
    const QtMessageHandler passOn = qInstallMessageHandler(holdMessage);

    // The calculator reads no command line: Qt is shown the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    qInstallMessageHandler(passOn);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category);
        qt_message_output(message.type, context, message.text);
    }
    heldMessages = nullptr;
    quorvane::ui::qt::dropBridgeKeyTimeouts();
    quorvane::ui::qt::installTranslations(application);
    // Ties the window to its menu entry where the platform asks (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));

    // Closing the window, the only one, ends the loop and the program.
    quorvane::ui::qt::mainFrm window;
    window.show();
    return QApplication::exec();
}
