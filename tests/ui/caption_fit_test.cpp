// The buttons' captions under desktop fonts that do not fit: the font shrinks until every caption
// fits its button in height as well as in width, and a font that cannot fit at any size stops
// at the smallest legible size instead of shrinking for ever.

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "main_window.hpp"

namespace {

// Pixels of a button's edge taken by its frame and bevel, on each side, in the usual styles.
constexpr int kFrame = 2;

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

private:
    void open(const QFont& desktop) {
        QApplication::setFont(desktop);
        window_ = std::make_unique<quorvane::ui::mainFrm>();
        window_->show();
    }

    std::unique_ptr<quorvane::ui::mainFrm> window_;
    QFont desktopFont_;
};

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
