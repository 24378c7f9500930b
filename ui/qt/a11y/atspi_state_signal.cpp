#include "atspi_state_signal.hpp"

#ifdef QUORVANE_ATSPI

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace quorvane::ui::qt {
namespace {

// The name under which Qt's bridge keeps its connection to the accessibility bus, and the prefix
// of the object paths it serves a control's accessible under, followed by the accessible's id.
constexpr char kBridgeConnection[] = "a11y";
constexpr char kAccessiblePathPrefix[] = "/org/a11y/atspi/accessible/";
constexpr char kObjectEvents[] = "org.a11y.atspi.Event.Object";
constexpr char kStateChanged[] = "StateChanged";

// An object on the bus: the bus name of the program and the object's path, "(so)".
QVariant objectReference(const QDBusConnection& bus, const QString& path) {
    QDBusArgument reference;
    reference.beginStructure();
    reference << bus.baseService() << QDBusObjectPath(path);
    reference.endStructure();
    return QVariant::fromValue(reference);
}

} // namespace

void tellAtspiStateChanged(QObject& control, std::string_view state, bool on) {
    if (!QAccessible::isActive()) {
        return;
    }
    const QDBusConnection bus(QString::fromLatin1(kBridgeConnection));
    if (!bus.isConnected()) {
        return;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
    if (accessible == nullptr) {
        return;
    }
    const QString path = QString::fromLatin1(kAccessiblePathPrefix) +
                         QString::number(QAccessible::uniqueId(accessible));

    // The shape of every event signal: the event's detail ("is-default"), two numbers (1 for a
    // state that came, 0 for one that went; 0), the object the event is about, and properties
    // for a screen reader's cache (none here). Qt 6.4's bridge sends the application's root object
    // in the last place instead; the AT-SPI client library reads both forms, Debian 12's too.
    QDBusMessage signal = QDBusMessage::createSignal(path, QString::fromLatin1(kObjectEvents),
                                                     QString::fromLatin1(kStateChanged));
    signal << QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size()))
           << static_cast<int>(on ? 1 : 0) << 0
           << QVariant::fromValue(QDBusVariant(objectReference(bus, path))) << QVariantMap();
    bus.send(signal);
}

} // namespace quorvane::ui::qt

#else

namespace quorvane::ui::qt {

void tellAtspiStateChanged(QObject&, std::string_view, bool) {}

} // namespace quorvane::ui::qt

#endif
