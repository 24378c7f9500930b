// The floor with content: the same window holding 33 plain push buttons in a grid, so the cost
// of the widgets themselves can be told apart from what the calculator does on top.
#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor with buttons"));
    window.setFixedSize(209, 266);
    window.move(292, 110);
    // Three wide buttons on top, then five columns of six rows, as the calculator's grid.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::number(i + 1), &window);
        button->setGeometry(8 + i * 67, 40, 63, 25);
    }
    for (int i = 0; i < 30; ++i) {
        auto* button = new QPushButton(QString::number(i + 4), &window);
        button->setGeometry(8 + (i % 5) * 40, 72 + (i / 5) * 32, 33, 25);
    }
    window.show();
    return QApplication::exec();
}
