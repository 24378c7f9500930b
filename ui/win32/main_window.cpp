#include "main_window.hpp"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "announcement.hpp"
#include "control_ids.hpp"
#include "dialog_font.hpp"
#include "display_provider.hpp"
#include "dpi.hpp"
#include "live_region.hpp"
#include "spoken_name.hpp"
#include "translated.hpp"
#include "wide_text.hpp"
#include "window_layout.hpp"
#include "window_rules.hpp"

namespace quorvane::ui::win32 {
namespace {

using model::TwipsRect;

constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kWindowExStyle = 0;
constexpr UINT_PTR kDisplaySubclass = 1;
constexpr UINT_PTR kFocusSubclass = 3; // the spoken names' subclass is 2
constexpr int kIconResource = 1;       // the first icon group of the program file

// The words screen readers are given for the display, in the user's language, looked up once:
// the UI language does not change while the window is open.
const model::SpokenWords& spokenWords() {
    static const model::SpokenWords words = model::spokenWords(
        [](const model::WindowText& word) { return translatedUtf8(word.context, word.english); });
    return words;
}

// What screen readers say for the display after a press: its text as a listener needs to hear it,
// in the words the Qt window uses too ("empty", "1 point 5").
std::wstring spokenDisplay(std::string_view text, std::optional<Button> pressed) {
    return widened(model::spokenDisplay(text, pressed, spokenWords()));
}

// A key as Windows reports it, by the window's rules (window_rules.hpp); none for a key that
// types a character or has no rule.
std::optional<model::Key> keyOf(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (control && (key == 'C' || key == VK_INSERT)) {
        return model::Key::Copy;
    }
    if (key == VK_APPS || (shift && key == VK_F10)) {
        return model::Key::ContextMenu;
    }
    switch (key) {
    case VK_UP:
        return model::Key::Up;
    case VK_DOWN:
        return model::Key::Down;
    case VK_LEFT:
        return model::Key::Left;
    case VK_RIGHT:
        return model::Key::Right;
    case VK_TAB:
        return shift ? model::Key::ShiftTab : model::Key::Tab;
    case VK_RETURN:
        return model::Key::Enter;
    case VK_SPACE:
        return model::Key::Space;
    case VK_ESCAPE:
        return model::Key::Escape;
    default:
        return std::nullopt;
    }
}

int toPixels(int twips, UINT dpi) { return model::twipsToPixels(twips, static_cast<int>(dpi)); }

// An in-memory dialog template with no items: the caption and the frame. The controls are
// created in pixels from the layout table, so the template's dialog units play no part.
std::vector<WORD> dialogTemplate(const std::wstring& caption) {
    // The header (style, extended style, no items, x, y, cx, cy set later), no menu, the dialog
    // class, then the caption.
    // clang-format off
    std::vector<WORD> words{LOWORD(kWindowStyle), HIWORD(kWindowStyle),
                            LOWORD(kWindowExStyle), HIWORD(kWindowExStyle),
                            0, 0, 0, 0, 0, 0, 0};
    // clang-format on
    for (wchar_t c : caption) {
        words.push_back(static_cast<WORD>(c));
    }
    words.push_back(0);
    return words;
}

RECT pixelRect(const TwipsRect& r, UINT dpi) {
    const int left = toPixels(r.left, dpi);
    const int top = toPixels(r.top, dpi);
    return {left, top, left + toPixels(r.width, dpi), top + toPixels(r.height, dpi)};
}

void moveTo(HWND control, const RECT& r) {
    SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

mainFrm::~mainFrm() {
    if (owner_ != nullptr) {
        DestroyWindow(owner_); // takes the owned dialog with it
    }
    for (HFONT font : {displayFont_, buttonFont_}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    if (displayProvider_ != nullptr) {
        displayProvider_->Release();
    }
}

bool mainFrm::create(HINSTANCE instance) {
    instance_ = instance;
    // Owned windows get no task-bar button; the owner itself is never shown.
    owner_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                             nullptr);
    if (owner_ == nullptr) {
        return false;
    }
    const std::vector<WORD> words = dialogTemplate(widened(model::kCaption));
    dialog_ =
        CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                   owner_, &mainFrm::dialogProc, reinterpret_cast<LPARAM>(this));
    return dialog_ != nullptr;
}

void mainFrm::show() const noexcept { ShowWindow(dialog_, SW_SHOWNORMAL); }

bool mainFrm::handleDialogMessage(MSG& message) const noexcept {
    if (dialog_ == nullptr) {
        return false;
    }
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    const bool ours =
        message.hwnd != nullptr && (message.hwnd == dialog_ || GetParent(message.hwnd) == dialog_);
    const std::optional<model::Key> key =
        (down || up) && ours ? keyOf(message.wParam) : std::nullopt;
    if (key.has_value()) {
        switch (model::actionFor(*key)) {
        // The window's own keys, whichever button has the focus. Their key-up is taken too:
        // the menu key's and F10's would open a menu of Windows' own.
        case model::KeyAction::CopyDisplay:
            if (down) {
                copyDisplay();
            }
            return true;
        case model::KeyAction::OpenDisplayMenu:
            if (down) {
                RECT shown{};
                GetWindowRect(txtRes_, &shown);
                openDisplayMenu({shown.right, shown.bottom}, TPM_RIGHTALIGN,
                                model::MenuOpenedBy::Keyboard);
            }
            return true;
        // Across the keypad, by the model's neighbours; the dialog manager would move along the
        // Tab order. Taken on key-up too, so that it has no say.
        case model::KeyAction::FocusUp:
        case model::KeyAction::FocusDown:
        case model::KeyAction::FocusLeft:
        case model::KeyAction::FocusRight:
            if (down) {
                if (const std::optional<Button> from = focusedButton()) {
                    HWND to = buttons_[static_cast<std::size_t>(
                        model::focusAfter(*from, model::actionFor(*key)))];
                    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(to), TRUE);
                }
            }
            return true;
        // Enter presses the focused button, however it got the focus; the dialog manager would
        // press the button it last moved the focus to, which is not the one last clicked. Space
        // is the button's own: it presses itself as the key is released.
        case model::KeyAction::PressFocused:
            if (*key == model::Key::Enter && message.message == WM_KEYDOWN) {
                HWND focus = GetFocus();
                const int id = GetDlgCtrlID(focus);
                if (GetParent(focus) == dialog_ && id != kDisplayId) {
                    SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(focus));
                    return true;
                }
            }
            break;
        // The dialog manager moves the focus through the Tab order; Escape's IDCANCEL is
        // ignored in handle(), and the buttons take no typing.
        case model::KeyAction::FocusNext:
        case model::KeyAction::FocusPrevious:
        case model::KeyAction::Nothing:
            break;
        }
    }
    return IsDialogMessageW(dialog_, &message) != FALSE;
}

INT_PTR CALLBACK mainFrm::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* window = reinterpret_cast<mainFrm*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        window->dialog_ = dialog;
        window->buildControls();
        // calculator_ ran its start-up as the window was created, before it is first shown.
        window->showDisplayText();
        // True: the dialog manager puts the focus on the first control that takes it, cmdZero
        // (the display is disabled).
        return TRUE;
    }
    auto* window = reinterpret_cast<mainFrm*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return window != nullptr ? window->handle(message, wParam, lParam) : FALSE;
}

INT_PTR mainFrm::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int first = buttonId(Button::cmdZero);
        if (HIWORD(wParam) == BN_CLICKED && id >= first && id < first + int{kButtonCount}) {
            // A clicked button keeps the focus through the dialog manager, which moves the
            // default button's border to it as the Tab key does.
            SendMessageW(dialog_, WM_NEXTDLGCTL, static_cast<WPARAM>(lParam), TRUE);
            press(static_cast<Button>(id - first));
        }
        // Anything else, IDCANCEL from Escape among them, does nothing: there is no cancel
        // button.
        return TRUE;
    }
    case WM_CLOSE:
        // The close box, the window menu and Alt+F4 close the window at once.
        DestroyWindow(dialog_);
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
    case WM_NCDESTROY:
        dialog_ = nullptr;
        return FALSE;
    case WM_DPICHANGED: {
        const UINT dpi = HIWORD(wParam);
        makeFonts(dpi);
        placeControls(dpi);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(dialog_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        return TRUE;
    }
    case WM_CONTEXTMENU: {
        // The display is disabled, so a click on it comes to the dialog. A menu asked for from
        // the keyboard (at -1, -1) opens under the display too.
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT shown{};
        GetWindowRect(txtRes_, &shown);
        if (at.x == -1 && at.y == -1) {
            openDisplayMenu({shown.right, shown.bottom}, TPM_RIGHTALIGN,
                            model::MenuOpenedBy::Keyboard);
        } else if (PtInRect(&shown, at) != FALSE) {
            openDisplayMenu(at, TPM_LEFTALIGN, model::MenuOpenedBy::Mouse);
        }
        return TRUE;
    }
    case WM_SYSCOLORCHANGE:
        InvalidateRect(txtRes_, nullptr, TRUE);
        return FALSE;
    default:
        return FALSE;
    }
}

void mainFrm::buildControls() {
    // The display, first in the focus order but never focused: it is disabled.
    txtRes_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_DISABLED | ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL, 0, 0, 0, 0,
        dialog_, reinterpret_cast<HMENU>(INT_PTR{kDisplayId}), instance_, nullptr);
    SendMessageW(txtRes_, EM_SETLIMITTEXT, DisplayText::kMaxLength, 0);
    SetWindowSubclass(txtRes_, &mainFrm::displayProc, kDisplaySubclass,
                      reinterpret_cast<DWORD_PTR>(this));
    const std::wstring displayName = translated(model::kDisplayName, model::kDisplayAccessibleName);
    giveSpokenName(txtRes_, displayName);
    displayProvider_ = new DisplayProvider(txtRes_, displayName);
    liveRegion_.attach(txtRes_);

    // The buttons in their focus order: a dialog's Tab order is the order of its child windows.
    std::array<const model::ButtonLayout*, kButtonCount> byButton{};
    for (const model::ButtonLayout& layout : model::buttonLayout()) {
        byButton[static_cast<std::size_t>(layout.button)] = &layout;
    }
    for (Button inOrder : model::focusOrder()) {
        const model::ButtonLayout* layout = byButton[static_cast<std::size_t>(inOrder)];
        const ButtonInfo& info = buttonInfo(layout->button);
        const bool isDefault = layout->button == model::kDefaultButton;
        HWND button = CreateWindowExW(
            0, L"BUTTON", widened(info.caption).c_str(),
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0,
            0, 0, 0, dialog_, reinterpret_cast<HMENU>(INT_PTR{buttonId(layout->button)}), instance_,
            nullptr);
        giveSpokenName(button, translated(info.name, layout->accessibleName));
        SetWindowSubclass(button, &mainFrm::buttonProc, kFocusSubclass,
                          reinterpret_cast<DWORD_PTR>(this));
        buttons_[static_cast<std::size_t>(layout->button)] = button;
    }
    SendMessageW(dialog_, DM_SETDEFID, static_cast<WPARAM>(buttonId(model::kDefaultButton)), 0);

    const UINT dpi = windowDpi(dialog_);
    makeFonts(dpi);
    placeControls(dpi);
    setIcons();
}

// The client area at its place on the screen, and every control in it, in pixels of this dpi.
void mainFrm::placeControls(UINT dpi) {
    RECT frame = pixelRect(
        {model::kClientLeft, model::kClientTop, model::kClientWidth, model::kClientHeight}, dpi);
    frameAround(frame, kWindowStyle, kWindowExStyle, dpi);
    SetWindowPos(dialog_, nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);

    moveTo(txtRes_, pixelRect(model::kDisplayRect, dpi));
    for (const model::ButtonLayout& layout : model::buttonLayout()) {
        moveTo(buttons_[static_cast<std::size_t>(layout.button)], pixelRect(layout.rect, dpi));
    }
}

// The display's bold face from the layout table; the buttons in the dialog's regular 8 points.
void mainFrm::makeFonts(UINT dpi) {
    for (HFONT font : {displayFont_, buttonFont_}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    displayFont_ =
        dialogFont(model::kDisplayFontFamily,
                   static_cast<int>(model::kDisplayFontPoints * 100 + 0.5), FW_BOLD, dpi);
    buttonFont_ = dialogFont(model::kDisplayFontFamily, 800, FW_NORMAL, dpi);
    SendMessageW(txtRes_, WM_SETFONT, reinterpret_cast<WPARAM>(displayFont_), TRUE);
    for (HWND button : buttons_) {
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_), TRUE);
    }
}

void mainFrm::setIcons() {
    struct Size {
        WPARAM which;
        int width;
        int height;
    };
    for (const Size& size :
         {Size{ICON_BIG, SM_CXICON, SM_CYICON}, Size{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
        // Shared icons are owned by the system and never need destroying.
        HANDLE icon =
            LoadImageW(instance_, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                       GetSystemMetrics(size.width), GetSystemMetrics(size.height), LR_SHARED);
        SendMessageW(dialog_, WM_SETICON, size.which, reinterpret_cast<LPARAM>(icon));
    }
}

// After each press the display is news for screen readers; the focus stays on the button. It
// keeps its name, "Display", so that a reader that moves to it says what it is; its value is the
// text as shown. It tells of the change as a polite live region (MSAA, which JAWS reads) and as a
// UI Automation notification of what a listener is to hear (NVDA, Narrator), the newest of which
// replaces any not yet spoken.
void mainFrm::press(Button button) {
    calculator_.click(button);
    lastPressed_ = button;
    showDisplayText();
    announce(spokenDisplay(calculator_.displayText().str(), lastPressed_));
}

void mainFrm::announce(const std::wstring& spoken) const {
    liveRegion_.changed();
    displayProvider_->notify(spoken);
}

std::optional<Button> mainFrm::focusedButton() const {
    const auto at = std::find(buttons_.begin(), buttons_.end(), GetFocus());
    return at != buttons_.end() ? std::optional(static_cast<Button>(at - buttons_.begin()))
                                : std::nullopt;
}

void mainFrm::showDisplayText() {
    SetWindowTextW(txtRes_, widened(calculator_.displayText().str()).c_str());
    InvalidateRect(txtRes_, nullptr, TRUE);
}

// The display's text on the clipboard, as Unicode text, confirmed to screen readers ("Copied
// 5"). An empty display has nothing to give, so the clipboard keeps what it had. Nothing is
// pressed and the focus stays where it is.
void mainFrm::copyDisplay() const {
    const std::string& shown = calculator_.displayText().str();
    const std::wstring text = widened(shown);
    if (!model::copyOffered(shown) || OpenClipboard(dialog_) == FALSE) {
        return;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        // Once set, the memory is the clipboard's.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            GlobalFree(memory);
            memory = nullptr;
        }
    }
    CloseClipboard();
    if (memory != nullptr) {
        announce(widened(model::spokenCopy(shown, lastPressed_, spokenWords())));
    }
}

// The display's context menu, with its one item, by the model's rule: from the keyboard only with
// something to copy, from a click always, greyed while there is nothing to copy.
void mainFrm::openDisplayMenu(POINT at, UINT align, model::MenuOpenedBy by) const {
    constexpr UINT kCopy = 1;
    const model::DisplayMenu rule = model::displayMenu(calculator_.displayText().str(), by);
    if (!rule.opens) {
        return;
    }
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return;
    }
    const UINT state = rule.copyEnabled ? MF_ENABLED : MF_GRAYED;
    const std::wstring item = copyMenuItem();
    AppendMenuW(menu, MF_STRING | state, kCopy, item.c_str());
    const BOOL chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | align, at.x, at.y,
                                         dialog_, nullptr);
    DestroyMenu(menu);
    // The menu never took the keyboard focus, so its closing moves none, and a screen reader
    // that followed the menu's items is left there: it is told the focused button again.
    if (const std::optional<Button> told =
            model::focusToTellAfterMenu(focusedButton(), GetForegroundWindow() == dialog_)) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, buttons_[static_cast<std::size_t>(*told)], OBJID_CLIENT,
                       CHILDID_SELF);
    }
    if (chosen == static_cast<BOOL>(kCopy)) {
        copyDisplay();
    }
}

// The display keeps the disabled edit control's behaviour (no focus, no typing, no selection,
// its text for screen readers) but not its grey text, which is hard to read on the button face:
// it is drawn in the system's button text colour instead, so high-contrast schemes apply too.
//
// UI Automation clients get the display's own provider; MSAA clients the spoken-name object.
LRESULT CALLBACK mainFrm::displayProc(HWND display, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR data) {
    auto* window = reinterpret_cast<mainFrm*>(data);
    switch (message) {
    case WM_PAINT:
        window->paintDisplay();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    // The object id is a DWORD: on 64-bit Windows lParam may carry it sign-extended or not.
    case WM_GETOBJECT:
        if (static_cast<LONG>(static_cast<DWORD>(lParam)) == uia::kRootObjectId &&
            window->displayProvider_ != nullptr) {
            if (const LRESULT given = window->displayProvider_->answer(wParam, lParam)) {
                return given;
            }
        }
        break;
    case WM_DESTROY:
        if (window->displayProvider_ != nullptr) {
            window->displayProvider_->detach();
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(display, &mainFrm::displayProc, kDisplaySubclass);
        break;
    default:
        break;
    }
    return DefSubclassProc(display, message, wParam, lParam);
}

// A button that takes the focus, by Tab, by a click or from the dialog manager at start, becomes
// the default push button while it has it, as in any Windows dialog: its frame and its style say
// that Enter presses it, to the eye and to screen readers.
LRESULT CALLBACK mainFrm::buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(button, &mainFrm::buttonProc, kFocusSubclass);
    }
    const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
    if (message == WM_SETFOCUS) {
        reinterpret_cast<mainFrm*>(data)->markDefault(button);
    }
    return result;
}

// The focused button is drawn and styled as the default one, and only it; with the focus on no
// button the dialog's own default, cmdEqual, is (model::defaultButton). The dialog's default id
// stays cmdEqual throughout, as the dialog manager keeps it while the focus moves.
void mainFrm::markDefault(HWND focused) {
    const auto at = std::find(buttons_.begin(), buttons_.end(), focused);
    const std::optional<Button> onButton =
        at != buttons_.end() ? std::optional(static_cast<Button>(at - buttons_.begin()))
                             : std::nullopt;
    HWND marked = buttons_[static_cast<std::size_t>(model::defaultButton(onButton))];
    for (HWND button : buttons_) {
        const LONG_PTR kind = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
        const LONG_PTR wanted = button == marked ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (kind != wanted) {
            SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
            // Screen readers are told, so that none names a stale default button.
            NotifyWinEvent(EVENT_OBJECT_STATECHANGE, button, OBJID_CLIENT, CHILDID_SELF);
        }
    }
}

void mainFrm::paintDisplay() const {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(txtRes_, &paint);
    RECT area{};
    GetClientRect(txtRes_, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));

    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(txtRes_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(txtRes_, text.data(), static_cast<int>(text.size()))));
    const LRESULT margins = SendMessageW(txtRes_, EM_GETMARGINS, 0, 0);
    area.left += LOWORD(margins) + 1;
    area.right -= HIWORD(margins) + 1;
    HGDIOBJ previous = SelectObject(dc, displayFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, previous);
    EndPaint(txtRes_, &paint);
}

} // namespace quorvane::ui::win32
