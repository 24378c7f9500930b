#include <QApplication>

#include "main_window.hpp"

int main(int argc, char* argv[]) {
    // The calculator reads no command line: Qt is shown the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    // Ties the window to its menu entry where the platform asks (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));

    // Closing the window, the only one, ends the loop and the program.
    quorvane::ui::mainFrm window;
    window.show();
    return QApplication::exec();
}
