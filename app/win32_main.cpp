// The Windows program: opens the window and runs its messages until the window closes.
#include <windows.h>

#include "run_window.hpp"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return quorvane::ui::win32::runWindow(instance);
}
