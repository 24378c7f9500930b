// The toolkit's floor: what any Qt Widgets program pays to put a window of the calculator's size
// (209 by 266) on the screen, with nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(209, 266);
    window.move(292, 110);
    window.show();
    return QApplication::exec();
}
