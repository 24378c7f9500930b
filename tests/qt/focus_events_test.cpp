// Focus moves told to assistive technologies: at once after a quiet spell, one (the last) for a
// burst, less often the longer a burst goes on, never out of order with the other news, never
// for a button that is gone.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "a11y/focus_events.hpp"
#include "main_window.hpp"

using quorvane::ui::qt::FocusEventCoalescer;

namespace {

// Short enough to keep the waits brief. The cap is three times the first spell and not a
// power-of-two multiple of it, so doubling runs into it: 50, 100, then 150 instead of 200.
constexpr int kSpellMs = 50;
constexpr int kLongestMs = 150;

// A copy of the event's object and type, since the event itself lives only for the call. The
// pointer is compared by address and not followed, so an entry may outlast its button.
struct Told {
    QObject* object;
    QAccessible::Event type;
    bool operator==(const Told&) const = default;
};

} // namespace

// Feeds accessibility events straight into a coalescer and records in told_ what it passes on, in
// order. Each test starts with new buttons, an empty record and no spell running. The last test
// looks instead at the update handler a real window leaves installed.
class FocusEventsTest : public QObject {
    Q_OBJECT

    QWidget window_;
    std::vector<QPushButton*> buttons_;
    std::vector<Told> told_;
    std::unique_ptr<FocusEventCoalescer> coalescer_;

    void focus(int i) {
        QAccessibleEvent event(buttons_[static_cast<std::size_t>(i)], QAccessible::Focus);
        coalescer_->handle(&event);
    }
    void send(int i, QAccessible::Event type) {
        QAccessibleEvent event(buttons_[static_cast<std::size_t>(i)], type);
        coalescer_->handle(&event);
    }
    Told told(int i, QAccessible::Event type = QAccessible::Focus) const {
        return {buttons_[static_cast<std::size_t>(i)], type};
    }
    // Lets the spells run out, to the end of a quiet one.
    void quiet() {
        // Waits on the coalescer's own state, not a fixed time, as a held move can start a
        // further, longer spell. A failure here returns only from this helper; the calling test
        // runs on.
        QVERIFY(QTest::qWaitFor([this] { return !coalescer_->inSpell(); }, 5000));
    }

private slots:
    void init() {
        for (int i = 0; i < 4; ++i) {
            buttons_.push_back(new QPushButton(QString::number(i), &window_));
        }
        told_.clear();
        coalescer_ = std::make_unique<FocusEventCoalescer>(
            [this](QAccessibleEvent* e) {
                told_.push_back({e->object(), e->type()});
            },
            kSpellMs, kLongestMs);
    }
    void cleanup() {
        // The coalescer goes first, so it never outlives the buttons it may still hold a move for.
        coalescer_.reset();
        qDeleteAll(buttons_);
        buttons_.clear();
    }

    void aMoveAfterQuietIsToldAtOnce() {
        focus(0);
        QCOMPARE(told_, std::vector<Told>{told(0)});
        quiet();
        focus(1);
        QCOMPARE(told_, (std::vector<Told>{told(0), told(1)}));
    }

    void aBurstIsToldByItsFirstAndLastMove() {
        focus(0);
        focus(1);
        focus(2);
        focus(3);
        QCOMPARE(told_, std::vector<Told>{told(0)});
        quiet();
        QCOMPARE(told_, (std::vector<Told>{told(0), told(3)}));
    }

    void aLongBurstIsToldLessOften() {
        focus(0);
        for (int i = 1; i <= 3; ++i) {
            focus(i);
            // Still i entries: the new move is held until the running spell ends.
            QCOMPARE(told_.size(), static_cast<std::size_t>(i));
            QVERIFY(
                QTest::qWaitFor([&] { return told_.size() > static_cast<std::size_t>(i); }, 5000));
            QCOMPARE(told_.back(), told(i));
            // Telling a held move doubles the next spell up to the cap: 100 for i = 1, then 150
            // for i = 2 and 3, where the shift gives 200 and 400.
            QCOMPARE(coalescer_->spellMs(), std::min(kSpellMs << i, kLongestMs));
        }
        quiet();
        QCOMPARE(coalescer_->spellMs(), kSpellMs);
        focus(0);
        QCOMPARE(told_.back(), told(0));
    }

    void aHeldMoveIsToldBeforeOtherNews() {
        focus(0);
        focus(1);
        // A name change pushes the held move out ahead of itself; the caret event below does not,
        // and the move to button 2 follows it when the spell ends.
        send(1, QAccessible::NameChanged);
        QCOMPARE(told_, (std::vector<Told>{told(0), told(1), told(1, QAccessible::NameChanged)}));
        focus(2);
        QAccessibleTextCursorEvent caret(buttons_[2], 0);
        coalescer_->handle(&caret);
        QCOMPARE(told_.back(), told(2, QAccessible::TextCaretMoved));
        quiet();
        QCOMPARE(told_.back(), told(2));
    }

    void aStateChangeDoesNotEndTheHold() {
        focus(0);
        focus(1);
        QAccessible::State changed;
        changed.defaultButton = true;
        QAccessibleStateChangeEvent state(buttons_[1], changed);
        coalescer_->handle(&state);
        QCOMPARE(told_, (std::vector<Told>{told(0), told(1, QAccessible::StateChanged)}));
        quiet();
        QCOMPARE(told_.back(), told(1));
    }

    void aButtonGoneIsNotTold() {
        focus(0);
        focus(3);
        delete buttons_[3];
        // Dropped from the list too, or cleanup() would delete it twice.
        buttons_.pop_back();
        quiet();
        QCOMPARE(told_, std::vector<Told>{told(0)});
    }

    // The window puts the coalescer between its focus moves and the platform's bridge before its
    // first focus move, where Qt's own bridge needs it (before 6.8), and nothing there after.
    void theWindowPutsItBeforeTheBridge() {
        const quorvane::ui::qt::mainFrm window;
        // The handler can be read only by replacing it, so the next line puts it back.
        QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
        QAccessible::installUpdateHandler(installed);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        QVERIFY(installed != nullptr);
#else
        QVERIFY(installed == nullptr);
#endif
    }
};

QTEST_MAIN(FocusEventsTest)
#include "focus_events_test.moc"
