#pragma once

// For Qt before 6.8 (Qt 6.4 and Orca 43 on Debian 12): a burst of focus moves told as it comes
// buries Orca for minutes (docs/accessibility-notes.md). From Qt 6.8 on, whose bridge no longer
// sends keys through the registry and whose Orca (48) drops the focus events a later one makes
// stale, coalesceFocusEvents installs nothing: holding the moves there made Orca lag longer.
// Once the oldest Qt the program is built with is 6.8, delete this file and focus_events.cpp,
// the call of coalesceFocusEvents() in main_window.cpp, tests/qt/focus_events_test.cpp and their
// lines in ui/qt/CMakeLists.txt and tests/qt/CMakeLists.txt (ui/qt/a11y/README.md).

#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>

class QAccessibleEvent;

namespace quorvane::ui::qt {

// Keys held down or sent faster than anyone can listen move the focus faster than a screen
// reader can follow. Each move is an event the reader answers with a round of questions about
// the newly focused button and its window (with Qt's AT-SPI bridge, each of them a round trip
// through the bus); one that cannot keep up falls further behind with every key, and stays
// silent long after the keys have stopped.
//
// So a focus move after a quiet spell is told at once, and the moves that follow within a spell
// are told as one, the last, when the spell ends. A spell that ends telling a move is followed by
// one twice as long, up to the longest: keys held down are told a few times a second, the one
// they stop at always; a quiet spell brings back the shortest. A held move is told before any
// other news (a name, an announcement, a window), so nothing is heard out of order; changes read
// off an object when it is looked at (its states, its text and caret) pass unheld.
class FocusEventCoalescer final : public QObject {
    Q_OBJECT

public:
    static constexpr int kShortestSpellMs = 100;
    static constexpr int kLongestSpellMs = 500;

    // tell: where the events go on.
    explicit FocusEventCoalescer(std::function<void(QAccessibleEvent*)> tell,
                                 int shortestMs = kShortestSpellMs,
                                 int longestMs = kLongestSpellMs);

    void handle(QAccessibleEvent* event);

    // Whether moves are held now, and for how long a spell.
    bool inSpell() const { return spell_.isActive(); }
    int spellMs() const { return spell_.interval(); }

private:
    void tellHeld();

    std::function<void(QAccessibleEvent*)> tell_;
    int shortestMs_;
    int longestMs_;
    QTimer spell_;
    QPointer<QObject> held_; // the focus move not yet told
    int heldChild_ = -1;
};

// From here on the application's accessibility events go through one FocusEventCoalescer to the
// platform's accessibility bridge (before Qt 6.8; see the definition). Installing twice is
// harmless.
void coalesceFocusEvents();

} // namespace quorvane::ui::qt
