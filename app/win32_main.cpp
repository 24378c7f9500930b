// The Windows program: opens the window and runs its messages until the window closes.
#include <windows.h>

#include <objbase.h>

#include "dpi.hpp"
#include "main_window.hpp"

namespace {

int run(HINSTANCE instance) {
    quorvane::ui::win32::mainFrm window;
    if (!window.create(instance)) {
        return 1;
    }
    window.show();

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.handleDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Closing the window posts the quit message with status 0.
    return static_cast<int>(message.wParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Pixels from twips at each monitor's own dpi, so the window stays sharp when scaled. The
    // program file's manifest says so; this call only stands in where it is not read.
    quorvane::ui::win32::declarePerMonitorAware();
    // Screen readers get the controls' objects, with their spoken names, through COM.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const int status = run(instance);
    if (com) {
        CoUninitialize();
    }
    return status;
}
