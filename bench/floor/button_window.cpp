// The floor with content: the same window holding 33 plain push buttons, so the cost of the
// widgets themselves can be told apart from what the calculator does on top.
//   quorvane-floor-buttons           buttons at fixed places, as the calculator's grid: nothing
//                                    measures text before the window is mapped
//   quorvane-floor-buttons --layout  the same buttons in a QGridLayout, as a bare Qt program
//                                    would usually be written: the layout asks every button
//                                    for its size, so the fonts are loaded before the map
#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    const bool layout = argc > 1 && std::strcmp(argv[1], "--layout") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor with buttons"));
    window.setFixedSize(209, 266);
    window.move(292, 110);
    auto* grid = layout ? new QGridLayout(&window) : nullptr;
    // Three wide buttons on top, then five columns of six rows.
    for (int i = 0; i < 33; ++i) {
        auto* button = new QPushButton(QString::number(i + 1), &window);
        const int row = i < 3 ? 0 : 1 + (i - 3) / 5;
        const int column = i < 3 ? i : (i - 3) % 5;
        if (grid != nullptr) {
            grid->addWidget(button, row, column);
        } else if (i < 3) {
            button->setGeometry(8 + column * 67, 40, 63, 25);
        } else {
            button->setGeometry(8 + column * 40, 40 + row * 32, 33, 25);
        }
    }
    window.show();
    return QApplication::exec();
}
