#pragma once

#include <windows.h>

struct IAccPropServices;

namespace quorvane::ui::win32 {

// Makes a control a polite live region: screen readers (Narrator, NVDA) speak its name when it
// says it has changed, without taking the focus from where the user is, and after what they are
// saying already.
//
// The live setting is given through Windows' accessibility annotations (IAccPropServices), which
// UI Automation clients read; where they are missing (older Windows, Wine) the control still tells
// of each change, and readers that take any live region as polite speak it all the same. COM must
// be initialised on the control's thread.
class LiveRegion {
public:
    LiveRegion() = default;
    LiveRegion(const LiveRegion&) = delete;
    LiveRegion& operator=(const LiveRegion&) = delete;
    ~LiveRegion();

    void attach(HWND control);
    // Tells screen readers that the control's name now says something new.
    void changed() const;

private:
    HWND control_ = nullptr;
    IAccPropServices* services_ = nullptr;
};

} // namespace quorvane::ui::win32
