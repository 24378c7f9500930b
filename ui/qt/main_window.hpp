#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "announcement.hpp"
#include "calculator.hpp"
#include "screen_reader_watch.hpp"
#include "window_rules.hpp"
#include "window_scale.hpp"

class QContextMenuEvent;
class QEvent;
class QKeyEvent;
class QPoint;
class QLineEdit;
class QPushButton;

namespace quorvane::ui::qt {

class ResultNotice;

// The calculator's one window: the display txtRes and the buttons of the layout table. It holds
// no calculator logic; each button's click runs the engine's operation for that button and then
// shows the engine's display text. The window's rules (keys, focus, default button, the
// display's menu, what is spoken) are the model's (ui/model): the window maps Qt's events to them
// and does what they say.
//
// A dialog rather than a plain widget, for what a dialog gives a push button: Enter presses the
// focused button, or the default button cmdEqual while no other button has the focus, and screen
// readers are told it is a dialog.
class mainFrm final : public QDialog {
    Q_OBJECT

public:
    explicit mainFrm(QWidget* parent = nullptr);
    ~mainFrm() override;

signals:
    // After the presses, what screen readers were told of the display.
    void announced(const QString& text);
    // The default button moved with the focus, and screen readers were told.
    void defaultMoved(QPushButton* now);
    // The display's menu closed, and screen readers were told again of the focused button.
    void focusToldAgain(QPushButton* focused);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void fitFonts();
    void buildDisplay();
    void buildButtons();
    void showDisplay();
    void press(Button button);
    void followPalette();
    void copyDisplay();
    void openDisplayMenu(const QPoint& where, model::MenuOpenedBy by);
    void openDisplayMenuBelow();
    void followFocus();
    void tell(const QString& spoken);
    std::optional<Button> focusedButton() const;
    QPushButton* buttonOf(Button button) const;

    Calculator calculator_;
    TwipsScale scale_{1.0};
    QLineEdit* txtRes_ = nullptr;
    std::array<QPushButton*, kButtonCount> byButton_{}; // by Button
    QPushButton* toldDefault_ = nullptr; // the default button screen readers were last told of
    std::optional<Button> lastPressed_;  // the press that showed the display: Show Hex or another
    model::SpokenWords words_;           // in the user's language
    ScreenReaderWatch reader_;
    std::unique_ptr<ResultNotice> notice_; // made on the first press a screen reader hears
};

} // namespace quorvane::ui::qt
