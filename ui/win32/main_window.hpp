#pragma once

#include <array>
#include <optional>
#include <string>

#include <windows.h>

#include "buttons.hpp"
#include "calculator.hpp"
#include "display_provider.hpp"
#include "live_region.hpp"
#include "window_rules.hpp"

namespace quorvane::ui::win32 {

// The calculator's one window on Windows, from the same layout table as the Qt window: the
// display txtRes and the buttons in a fixed dialog frame, owned by a hidden window so that it
// has no task-bar button. It holds no calculator logic: a button's click runs the engine's
// operation for that button and then shows the engine's display text.
//
// A dialog, so that Windows' dialog manager does what a dialog's keyboard does (Tab and Shift+Tab
// through the focus order, Enter on the focused push button or else the default button cmdEqual,
// Space on the focused button) and screen readers are told it is a dialog. The focused push
// button is the default one while it has the focus. After each press the display, a polite live
// region with a UI Automation provider of its own, tells screen readers its new text; Ctrl+C and
// the display's menu copy it.
class mainFrm {
public:
    mainFrm() = default;
    mainFrm(const mainFrm&) = delete;
    mainFrm& operator=(const mainFrm&) = delete;
    ~mainFrm();

    // Creates the window and its controls; the window is not shown yet. False when Windows
    // refuses a window.
    bool create(HINSTANCE instance);
    void show() const noexcept;

    // For the message loop: a message for the dialog's keyboard, handled here when true.
    bool handleDialogMessage(MSG& message) const noexcept;

private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK displayProc(HWND display, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR subclass, DWORD_PTR data);
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR subclass, DWORD_PTR data);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);

    void buildControls();
    void placeControls(UINT dpi);
    void makeFonts(UINT dpi);
    void setIcons();
    void press(Button button);
    void showDisplayText();
    void paintDisplay() const;
    void markDefault(HWND focused);
    void copyDisplay() const;
    void openDisplayMenu(POINT at, UINT align, model::MenuOpenedBy by) const;
    void announce(const std::wstring& spoken) const;
    std::optional<Button> focusedButton() const;

    HINSTANCE instance_ = nullptr;
    HWND owner_ = nullptr;
    HWND dialog_ = nullptr;
    HWND txtRes_ = nullptr;
    std::array<HWND, kButtonCount> buttons_{}; // by Button
    HFONT displayFont_ = nullptr;
    HFONT buttonFont_ = nullptr;
    LiveRegion liveRegion_;
    DisplayProvider* displayProvider_ = nullptr; // one reference, released with the window
    Calculator calculator_;
    std::optional<Button> lastPressed_; // none before the first press
};

} // namespace quorvane::ui::win32
