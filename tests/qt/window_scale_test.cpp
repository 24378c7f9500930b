// How much larger than designed the window is drawn, for the desktop fonts and screens people have:
// a larger font scales it, a font given in pixels as much as one in points, never below the design
// size, and never past the screen's available area in either direction; the window placed and
// drawn at that scale.
#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSize>
#include <QTest>

#include "main_window.hpp"
#include "window_layout.hpp"
#include "window_scale.hpp"

namespace {

namespace model = quorvane::ui::model;
using quorvane::ui::qt::kDesignFontPoints;
using quorvane::ui::qt::kFrameAllowance;
using quorvane::ui::qt::windowScale;

// The client area at the design size, in pixels: 209 by 266.
const double kWidth = model::twipsToPixels(model::kClientWidth);
const double kHeight = model::twipsToPixels(model::kClientHeight);

// The scale at which the window with its frame just fills the available height (or width).
double heightLimit(QSize available) {
    return (available.height() - kFrameAllowance.height()) / kHeight;
}
double widthLimit(QSize available) {
    return (available.width() - kFrameAllowance.width()) / kWidth;
}

QFont pointFont(double points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

} // namespace

class WindowScaleTest : public QObject {
    Q_OBJECT

private slots:
    void scalesByTheDesktopFont_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<double>("expected");
        const QSize wide(1920, 1080);
        QTest::newRow("the design size") << 9.0 << wide << 1.0;
        QTest::newRow("a smaller font keeps the design size") << 7.0 << wide << 1.0;
        QTest::newRow("12 pt") << 12.0 << wide << 12.0 / kDesignFontPoints;
        QTest::newRow("18 pt, twice the design") << 18.0 << wide << 2.0;
        // A laptop's 768 lines: 25 pt would make the window 739 pixels high with its frame's
        // allowance 787, off the screen; the height caps it.
        QTest::newRow("25 pt on a 768-line screen")
            << 25.0 << QSize(1366, 768) << heightLimit(QSize(1366, 768));
        QTest::newRow("a narrow portrait screen caps by width")
            << 30.0 << QSize(500, 1600) << widthLimit(QSize(500, 1600));
        // A screen too small for even the design size does not shrink the window below it.
        QTest::newRow("a tiny screen keeps the design size") << 12.0 << QSize(640, 240) << 1.0;
        QTest::newRow("no screen known") << 18.0 << QSize() << 2.0;
    }
    void scalesByTheDesktopFont() {
        QFETCH(double, points);
        QFETCH(QSize, available);
        QFETCH(double, expected);
        QCOMPARE(windowScale(pointFont(points), available), expected);
    }

    // A desktop that gives its font in pixels (pointSizeF() is -1) scales the window by the size
    // the face matched has in points, as one given in points does.
    void aFontInPixelsScalesAsItsPoints() {
        QFont font;
        font.setPixelSize(40);
        const double points = QFontInfo(font).pointSizeF();
        QVERIFY2(points > 2 * kDesignFontPoints, qPrintable(QString::number(points)));
        QCOMPARE(windowScale(font, QSize(4000, 4000)), points / kDesignFontPoints);
    }

    // The window itself at a desktop font that scales it past the screen's height: its client
    // area stays on the screen with room for the frame, and the display's font and the buttons
    // grow by the scale.
    void theWindowGrowsOnTheScreen() {
        const QFont desktop = QApplication::font();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QFont large = desktop;
        large.setPointSizeF(40.0);
        QApplication::setFont(large);
        const double scale = windowScale(large, available.size());
        QVERIFY2(scale > 1.0, qPrintable(QString::number(scale)));
        {
            quorvane::ui::qt::mainFrm window;
            const QRect client = window.geometry();
            QVERIFY2(client.bottom() <= available.bottom() - kFrameAllowance.height() &&
                         client.right() <= available.right() - kFrameAllowance.width() &&
                         client.top() >= available.top() && client.left() >= available.left(),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(client.x())
                                    .arg(client.y())
                                    .arg(client.width())
                                    .arg(client.height())));
            const quorvane::ui::qt::TwipsScale twips(scale);
            QCOMPARE(client.height(), twips.pixels(model::kClientHeight));
            QCOMPARE(window.findChild<QLineEdit*>()->font().pointSizeF(),
                     model::kDisplayFontPoints * scale);
            const auto* equals = window.findChild<QPushButton*>(QStringLiteral("cmdEqual"));
            QCOMPARE(equals->geometry(), twips.pixels(model::TwipsRect{1320, 2520, 495, 375}));
        }
        QApplication::setFont(desktop);
    }
};

QTEST_MAIN(WindowScaleTest)
#include "window_scale_test.moc"
