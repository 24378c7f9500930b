// The bridge's warning for a key the registry did not answer in time is dropped, and nothing
// else is: other warnings, other errors of the bridge's, and the same text as another kind of
// message still reach the handler installed before.
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include "a11y/key_error_filter.hpp"

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
QStringList* reached = nullptr;

void record(QtMsgType, const QMessageLogContext&, const QString& message) {
    reached->append(message);
}
#endif

// As Qt 6.4's bridge writes it: qWarning() << "QSpiApplication::keyEventError " << name << text.
const QString kTimeout = QStringLiteral(
    "QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error.NoReply\" \"Did not receive a "
    "reply. Possible causes include: the remote application did not send a reply, the message "
    "bus security policy blocked the reply, the reply timeout expired, or the network connection "
    "was broken.\"");

} // namespace

class KeyErrorFilterTest : public QObject {
    Q_OBJECT

private slots:
    void whichMessagesAreTheTimeout() {
        using quorvane::ui::qt::isBridgeKeyTimeout;
        QVERIFY(isBridgeKeyTimeout(kTimeout));
        const QString others[] = {
            // Another error of the registry's is news.
            QStringLiteral(
                "QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error."
                "ServiceUnknown\" \"The name org.a11y.atspi.Registry was not provided\""),
            QStringLiteral("QSpiApplication::notifyKeyboardListenerCallback with no queued key "
                           "called"),
            QStringLiteral("a message of the program's own: org.freedesktop.DBus.Error.NoReply"),
            QString(),
        };
        for (const QString& other : others) {
            QVERIFY2(!isBridgeKeyTimeout(other), qPrintable(other));
        }
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    void onlyTheTimeoutIsDropped() {
        QStringList messages;
        reached = &messages;
        const QtMessageHandler before = qInstallMessageHandler(record);
        quorvane::ui::qt::dropBridgeKeyTimeouts();
        qWarning().noquote() << kTimeout;
        qWarning("an ordinary warning");
        qCritical().noquote() << kTimeout; // not a warning: passed on
        qInstallMessageHandler(before);
        reached = nullptr;
        QCOMPARE(messages, QStringList({QStringLiteral("an ordinary warning"), kTimeout}));
    }
#endif
};

QTEST_GUILESS_MAIN(KeyErrorFilterTest)
#include "key_error_filter_test.moc"
