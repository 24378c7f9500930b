// quorvane-startup-trace: where start-up goes, up to the first paint, as timestamps.
//   quorvane-startup-trace [--floor33grid]
// Starts the calculator's window as app/qt_main.cpp does (or, with --floor33grid, the 33-button
// grid floor of bench/floor) and prints one tab-separated line: for each step, the wall time
// since the program was executed and the CPU time the process has used by then, in ms.
// The program executes itself once more first, so that exec, the dynamic loader and static
// initialisation are inside the first step. It ends itself once the first paint is on the screen.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "main_window.hpp"

namespace {

double now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr const char* kStartVariable = "QUORVANE_TRACE_START_MS";
constexpr const char* kCpuVariable = "QUORVANE_TRACE_START_CPU_MS";

struct Step {
    const char* name;
    double wall;
    double cpu;
};

std::vector<Step> steps;
double started = 0;
double startedCpu = 0; // the process's CPU time survives the exec

void mark(const char* name) {
    steps.push_back(
        {name, now(CLOCK_MONOTONIC) - started, now(CLOCK_PROCESS_CPUTIME_ID) - startedCpu});
}

void report() {
    for (const Step& s : steps) {
        std::printf("%s%s=%.2f/%.2f", &s == steps.data() ? "" : "\t", s.name, s.wall, s.cpu);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// The first paint of the window: its Paint event starts it; a zero timer posted from there runs
// once the paint has been drawn and flushed to the X server.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            mark("paint");
            QTimer::singleShot(0, [] {
                mark("painted");
                report();
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

// The window of bench/floor/button_window.cpp --layout.
void buildFloor(QWidget& window) {
    window.setWindowTitle(QStringLiteral("floor with buttons"));
    window.setFixedSize(209, 266);
    window.move(292, 110);
    auto* grid = new QGridLayout(&window);
    for (int i = 0; i < 33; ++i) {
        auto* button = new QPushButton(QString::number(i + 1), &window);
        const int row = i < 3 ? 0 : 1 + (i - 3) / 5;
        const int column = i < 3 ? i : (i - 3) % 5;
        grid->addWidget(button, row, column);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const char* start = std::getenv(kStartVariable);
    if (start == nullptr) {
        setenv(kCpuVariable, std::to_string(now(CLOCK_PROCESS_CPUTIME_ID)).c_str(), 1);
        setenv(kStartVariable, std::to_string(now(CLOCK_MONOTONIC)).c_str(), 1);
        execv("/proc/self/exe", argv);
        std::perror("quorvane-startup-trace: exec");
        return 1;
    }
    started = std::strtod(start, nullptr);
    startedCpu = std::strtod(std::getenv(kCpuVariable), nullptr);
    mark("main");
    const bool floor = argc > 1 && std::strcmp(argv[1], "--floor33grid") == 0;
    if (!floor && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb"); // as app/qt_main.cpp chooses on an X display
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    mark("qapp");
    FirstPaint firstPaint;
    if (floor) {
        QWidget window;
        buildFloor(window);
        mark("built");
        window.installEventFilter(&firstPaint);
        window.show();
        mark("shown");
        return QApplication::exec();
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));
    quorvane::ui::qt::mainFrm window;
    mark("built");
    window.installEventFilter(&firstPaint);
    window.show();
    mark("shown");
    return QApplication::exec();
}
