// The buttons' captions under desktop fonts that do not fit: the font shrinks until every caption
// fits its button in height as well as in width, and a font that cannot fit at any size stops
// at the smallest legible size instead of shrinking for ever. The captions and the display follow
// the desktop's font when it changes while the window is open, and the window leaves the
// application's font to the desktop.

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

#include "caption_font.hpp"
#include "main_window.hpp"

namespace {

// Pixels of a button's edge taken by its frame and bevel, on each side, in the usual styles.
constexpr int kFrame = 2;

// Counts the application's font changes: each one the program made would stop Qt from passing on
// the desktop's own.
class FontChangeCount final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange) {
            ++count;
        }
        return false;
    }
};

// Buttons of chosen sizes and captions, outside any window: the fit alone.
class LooseButtons {
public:
    struct Shape {
        QString caption;
        double width; // pixels, rounded up
        double height;
    };
    explicit LooseButtons(const std::vector<Shape>& shapes) {
        for (const Shape& shape : shapes) {
            auto* button = new QPushButton(shape.caption, &parent_);
            button->resize(static_cast<int>(std::ceil(shape.width)),
                           static_cast<int>(std::ceil(shape.height)));
            buttons_.push_back(button);
        }
    }
    QFont fitted(const QFont& desktop) const {
        return quorvane::ui::qt::captionFont(desktop, buttons_);
    }
    // Whether every caption fits its button as drawn in `font`, with the frame and margin kept
    // free, or the font is at its smallest.
    bool fit(const QFont& font) const {
        if (QFontInfo(font).pointSizeF() <= 6.0) {
            return true;
        }
        const QFontMetricsF metrics(font);
        for (const QPushButton* b : buttons_) {
            const double room = b->width() - 2 * (kFrame + quorvane::ui::qt::kCaptionMargin);
            if (metrics.horizontalAdvance(b->text()) > room ||
                metrics.height() > b->height() - 2 * kFrame) {
                return false;
            }
        }
        return true;
    }

private:
    QWidget parent_;
    std::vector<QPushButton*> buttons_;
};

constexpr double kRoom = 2 * (kFrame + quorvane::ui::qt::kCaptionMargin);

} // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { desktopFont_ = QApplication::font(); }
    void cleanup() {
        window_.reset();
        QApplication::setFont(desktopFont_);
    }

    // A narrow face at a size beyond what the screen lets the window grow to: every caption is
    // narrow enough, but the lines are taller than the buttons, so the height alone decides how
    // far the font shrinks.
    void aTallNarrowFontShrinksToTheButtonsHeight() {
        QFont desktop(QStringLiteral("DejaVu Sans"));
        desktop.setPointSizeF(40.0);
        desktop.setStretch(25);
        QVERIFY2(QFontInfo(desktop).family() == desktop.family(),
                 "DejaVu Sans is not installed (scripts/install-deps --test)");
        open(desktop);
        for (const QPushButton* b : window_->findChildren<QPushButton*>()) {
            const QFontMetrics metrics(b->font());
            QVERIFY2(metrics.height() + 2 * kFrame <= b->height(),
                     qPrintable(QStringLiteral("%1: a %2 px line in a %3 px high button at %4 pt")
                                    .arg(b->objectName())
                                    .arg(metrics.height())
                                    .arg(b->height())
                                    .arg(QFontInfo(b->font()).pointSizeF())));
            QVERIFY(QFontInfo(b->font()).pointSizeF() < 40.0);
        }
    }

    // Letters spaced 30 px apart fit no button at any size: the font stops at 6 pt.
    void aFontThatNeverFitsStopsAtSixPoints() {
        QFont desktop(QStringLiteral("DejaVu Sans"));
        desktop.setPointSizeF(12.0);
        desktop.setLetterSpacing(QFont::AbsoluteSpacing, 30.0);
        open(desktop);
        for (const QPushButton* b : window_->findChildren<QPushButton*>()) {
            QCOMPARE(QFontInfo(b->font()).pointSizeF(), 6.0);
        }
    }

    // The desktop's font changing while the window is open (as Qt passes it on, to the
    // application and every widget): the captions are fitted to the new font, and fitted back when
    // it changes again; the display takes the new face at its own size and weight.
    void theFontsFollowTheDesktopsFont() {
        const QFont small = dejaVu(5.0); // small enough to fit as it is
        open(small);
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCOMPARE(captionPoints(), 5.0);
        const QFont displayed = display().font();

        changeDesktopFont(dejaVu(11.0));
        QVERIFY2(captionPoints() < 11.0, "the captions kept the old font or overflow at 11 pt");
        QVERIFY(captionPoints() > 5.0);
        everyCaptionFits();
        changeDesktopFont(small);
        QCOMPARE(captionPoints(), 5.0);

        QFont serif(QStringLiteral("DejaVu Serif"));
        serif.setPointSizeF(5.0);
        changeDesktopFont(serif);
        QCOMPARE(QFontInfo(captionFont()).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(QFontInfo(display().font()).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(display().font().pointSizeF(), displayed.pointSizeF());
        QCOMPARE(display().font().weight(), displayed.weight());
    }

    // From before the window is made until after its first paint, the application's font stays
    // the desktop's: once a program sets it, Qt no longer passes on the desktop's changes.
    void theApplicationsFontIsLeftToTheDesktop() {
        QApplication::setFont(dejaVu(11.0));
        FontChangeCount changes;
        qApp->installEventFilter(&changes);
        window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&changes);
        QCOMPARE(changes.count, 0);
        QCOMPARE(QApplication::font(), dejaVu(11.0));
    }

    // Buttons a little too small, or just large enough, for a 12 pt caption, in width or in
    // height: the font fitted to them fits as drawn, margins and the line's height included.
    void theFittedFontFitsAsDrawn() {
        const QFont desktop = dejaVu(12.0);
        const QFontMetricsF metrics(desktop);
        const QString caption = QStringLiteral("Backspace");
        const double width = metrics.horizontalAdvance(caption) + kRoom;
        const double height = metrics.height() + 2 * kFrame;
        for (const double part : {0.5, 0.8, 0.9, 0.95, 0.97, 0.99, 1.0, 1.02}) {
            const LooseButtons narrow({{caption, width * part, 4 * height}});
            QVERIFY2(narrow.fit(narrow.fitted(desktop)), qPrintable(QString::number(part)));
            const LooseButtons low({{QStringLiteral("8"), 4 * width, height * part}});
            QVERIFY2(low.fit(low.fitted(desktop)), qPrintable(QString::number(part)));
            const LooseButtons both({{caption, width * part, 4 * height},
                                     {QStringLiteral("8"), 4 * width, height * part}});
            QVERIFY2(both.fit(both.fitted(desktop)), qPrintable(QString::number(part)));
        }
        for (double pixels = 10; pixels <= 40; ++pixels) { // the line's height decides alone
            const LooseButtons low({{QStringLiteral("8"), 400, pixels}});
            QVERIFY2(low.fit(low.fitted(dejaVu(30.0))), qPrintable(QString::number(pixels)));
        }
    }

    // A caption with a kerned pair, narrower as drawn than its letters' advances added up: in a
    // button it just fits as drawn, the desktop's font stays whole, though the letters alone
    // overfill it (by a few per cent).
    void aKernedCaptionThatFitsAsDrawnKeepsTheDesktopsFont() {
        const QFont desktop = dejaVu(12.0);
        const QFontMetricsF metrics(desktop);
        const QString caption = QStringLiteral("AV8888");
        double letters = 0.0;
        for (const QChar letter : caption) {
            letters += metrics.horizontalAdvance(letter);
        }
        const double drawn = metrics.horizontalAdvance(caption);
        if (letters <= std::ceil(drawn)) {
            QSKIP("DejaVu Sans is drawn here without kerning");
        }
        const LooseButtons buttons({{caption, drawn + kRoom, 4 * metrics.height()}});
        QCOMPARE(buttons.fitted(desktop), desktop);
    }

private:
    static QFont dejaVu(double points) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(points);
        return font;
    }

    void open(const QFont& desktop) {
        QApplication::setFont(desktop);
        window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
        window_->show();
    }

    // Qt passes a change of the application's font on to its windows as events it posts.
    static void changeDesktopFont(const QFont& font) {
        QApplication::setFont(font);
        QCoreApplication::processEvents();
    }

    void everyCaptionFits() const {
        for (const QPushButton* b : window_->findChildren<QPushButton*>()) {
            const QFontMetrics metrics(b->font());
            QVERIFY2(metrics.horizontalAdvance(b->text()) <= b->width() - 2 * kFrame &&
                         metrics.height() + 2 * kFrame <= b->height(),
                     qPrintable(b->objectName()));
            QCOMPARE(b->font(), captionFont());
        }
    }

    QFont captionFont() const { return window_->findChild<QPushButton*>()->font(); }
    double captionPoints() const { return captionFont().pointSizeF(); }
    QLineEdit& display() const { return *window_->findChild<QLineEdit*>(); }

    std::unique_ptr<quorvane::ui::qt::mainFrm> window_;
    QFont desktopFont_;
};

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
