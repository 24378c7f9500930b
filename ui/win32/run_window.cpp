#include "run_window.hpp"

#include <objbase.h>

#include "dpi.hpp"
#include "main_window.hpp"

namespace quorvane::ui::win32 {
namespace {

int runMessages(HINSTANCE instance) {
    mainFrm window;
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

int runWindow(HINSTANCE instance) {
    // Pixels from twips at each monitor's own dpi, so the window stays sharp when scaled. The
    // program file's manifest says so; this call only stands in where it is not read.
    declarePerMonitorAware();
    // Screen readers get the controls' objects, with their spoken names, through COM, and the
    // display's UI Automation provider is called through it on this thread.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const int status = runMessages(instance);
    if (com) {
        CoUninitialize();
    }
    return status;
}

} // namespace quorvane::ui::win32
