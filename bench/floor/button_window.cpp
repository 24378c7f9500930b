// The floor with content: the same window holding 33 plain push buttons, so the cost of the
// widgets themselves can be told apart from what the calculator does on top.
//   quorvane-floor-buttons           buttons at fixed places, as the calculator's grid: nothing
//                                    measures text before the window is mapped
//   quorvane-floor-buttons --layout  the same buttons in a QGridLayout, as a bare Qt program
//                                    would usually be written: the layout asks every button
//                                    for its size, so the fonts are loaded before the map
//   ... --display                    and above the buttons a display as plain as Qt makes one:
//                                    a disabled, right-aligned line edit in the bold face of
//                                    the desktop's font, showing "0" (with or without --layout)
#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    bool layout = false;
    bool display = false;
    for (int i = 1; i < argc; ++i) {
        layout = layout || std::strcmp(argv[i], "--layout") == 0;
        display = display || std::strcmp(argv[i], "--display") == 0;
    }
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor with buttons"));
    window.setFixedSize(209, 266);
    window.move(292, 110);
    auto* grid = layout ? new QGridLayout(&window) : nullptr;
    const int top = display ? 1 : 0;
    if (display) {
        auto* box = new QLineEdit(QStringLiteral("0"), &window);
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setReadOnly(true);
        box->setEnabled(false);
        if (grid != nullptr) {
            grid->addWidget(box, 0, 0, 1, 5);
        } else {
            box->setGeometry(8, 8, 193, 24);
        }
    }
    // Three wide buttons on top, then five columns of six rows.
    for (int i = 0; i < 33; ++i) {
        auto* button = new QPushButton(QString::number(i + 1), &window);
        const int row = top + (i < 3 ? 0 : 1 + (i - 3) / 5);
        const int column = i < 3 ? i : (i - 3) % 5;
        if (grid != nullptr) {
            grid->addWidget(button, row, column);
        } else if (i < 3) {
            button->setGeometry(8 + column * 67, 40, 63, 25);
        } else {
            button->setGeometry(8 + column * 40, 40 + (row - top) * 32, 33, 25);
        }
    }
    window.show();
    return QApplication::exec();
}
