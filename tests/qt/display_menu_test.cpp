// The display's context menu: its one item, "Copy", offered only when there is something to copy,
// and showing the key that does the same.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "main_window.hpp"

class DisplayMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
        window_->show();
    }
    void cleanup() { window_.reset(); }

    void copyIsOfferedOnlyWithSomethingToCopy() {
        QCOMPARE(display()->text(), QString());
        QCOMPARE(copyItem().enabled, false); // an empty display at start
        QTest::mouseClick(window_->findChild<QPushButton*>("cmdSeven"), Qt::LeftButton);
        QCOMPARE(copyItem().enabled, true);
        QTest::mouseClick(window_->findChild<QPushButton*>("cmdCac"), Qt::LeftButton);
        QCOMPARE(display()->text(), QString());
        QCOMPARE(copyItem().enabled, false); // emptied again by C/AC
    }

    void copyShowsItsKey() {
        QTest::mouseClick(window_->findChild<QPushButton*>("cmdSeven"), Qt::LeftButton);
        QCOMPARE(copyItem().shortcut, QKeySequence(QKeySequence::Copy));
    }

private:
    struct Item {
        QString text;
        bool enabled = false;
        QKeySequence shortcut;
    };

    QLineEdit* display() const { return window_->findChild<QLineEdit*>("txtRes"); }

    // Opens the display's menu as a right click would and reads its first item, then closes it.
    Item copyItem() {
        Item item;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu != nullptr && !menu->actions().isEmpty()) {
                const QAction* first = menu->actions().constFirst();
                item = {first->text(), first->isEnabled(), first->shortcut()};
                seen = true;
            }
            if (menu != nullptr) {
                menu->close();
            }
        });
        const QPoint inside = display()->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, inside, display()->mapToGlobal(inside));
        QApplication::sendEvent(display(), &request);
        [&] { QVERIFY2(seen, "no menu opened on the display"); }();
        [&] { QCOMPARE(item.text, QStringLiteral("Copy")); }();
        return item;
    }

    std::unique_ptr<quorvane::ui::qt::mainFrm> window_;
};

QTEST_MAIN(DisplayMenuTest)
#include "display_menu_test.moc"
