// The buttons' captions under desktop fonts that do not fit: the font shrinks until every caption
// fits its button in height as well as in width, and a font that cannot fit at any size stops
// at the smallest legible size instead of shrinking for ever. What a start measured is remembered
// for the next one, which draws it at once and confirms it after its first paint; a remembered
// font that no longer holds is measured again.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>

#include "caption_memory.hpp"
#include "main_window.hpp"

namespace {

// Pixels of a button's edge taken by its frame and bevel, on each side, in the usual styles.
constexpr int kFrame = 2;

} // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        desktopFont_ = QApplication::font();
        QVERIFY2(!qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"),
                 "the suite keeps its own cache directory (XDG_CACHE_HOME)");
    }
    void init() { forget(); }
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

    // A second start under the same desktop font has the captions' font before it is first
    // shown, the one the first start measured, and the application's font is the desktop's again.
    void aRememberedFitIsDrawnAtOnce() {
        const QFont measured = firstStart(shrinkingFont());
        const QString kept = remembered();
        window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
        QCOMPARE(captionFont(), measured);
        QCOMPARE(QApplication::font(), shrinkingFont());
        showAndConfirm();
        QCOMPARE(captionFont(), measured);
        QCOMPARE(remembered(), kept);
    }

    // Remembered fits changed by hand, as a change of fonts since would leave them.
    void aRememberedFitIsConfirmed_data() {
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("measuredAgain");
        // A smaller size that still fits in the same face holds: nothing tells it from one
        // measured under these very conditions.
        QTest::newRow("smaller, fits") << "7.5"
                                       << "" << false;
        // Captions that no longer fit, or another face, are measured again.
        QTest::newRow("too large") << "30"
                                   << "" << true;
        QTest::newRow("another face") << ""
                                      << "Another Face Regular" << true;
        QTest::newRow("the desktop's own size, too large") << "0"
                                                           << "" << true;
    }
    void aRememberedFitIsConfirmed() {
        QFETCH(QString, points);
        QFETCH(QString, face);
        QFETCH(bool, measuredAgain);
        const QFont measured = firstStart(shrinkingFont());
        QStringList fields = remembered().split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 3);
        const QStringList measuredFields = fields;
        if (!points.isEmpty()) {
            fields[0] = points;
        }
        if (!face.isEmpty()) {
            fields[1] = face;
        }
        write(fields.join(QLatin1Char('\t')).toUtf8());

        window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
        showAndConfirm();
        if (measuredAgain) {
            QVERIFY(QTest::qWaitFor([&] { return captionFont() == measured; }, 5000));
            const QString rewritten = measuredFields.join(QLatin1Char('\t'));
            QVERIFY(QTest::qWaitFor([&] { return remembered() == rewritten; }, 5000));
        } else {
            QCOMPARE(QFontInfo(captionFont()).pointSizeF(), points.toDouble());
            QCOMPARE(remembered(), fields.join(QLatin1Char('\t')));
        }
        for (const QPushButton* b : window_->findChildren<QPushButton*>()) {
            QCOMPARE(b->font(), captionFont());
        }
        // The display's stand-in face follows the captions' face.
        QCOMPARE(QFontInfo(display().font()).family(), QFontInfo(captionFont()).family());
    }

    // What is no fit this program wrote counts as none: the window measures as at a first start,
    // and writes over it where it can.
    void whatIsNoRememberedFitIsIgnored_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no line end") << QByteArray("8\tNoto Sans Regular\tkey");
        QTest::newRow("another key") << QByteArray("8\tNoto Sans Regular\tanother key\n");
        QTest::newRow("not a number") << QByteArray("eight\tNoto Sans Regular\tKEY\n");
        QTest::newRow("negative") << QByteArray("-8\tNoto Sans Regular\tKEY\n");
        QTest::newRow("not finite") << QByteArray("inf\tNoto Sans Regular\tKEY\n");
        QTest::newRow("no face") << QByteArray("8\t\tKEY\n");
        QTest::newRow("too many fields") << QByteArray("8\tNoto Sans Regular\tKEY\tmore\n");
        QTest::newRow("too large") << QByteArray(20000, 'x') + "\tKEY\n";
        QTest::newRow("not text") << QByteArray("\xff\xfe\x00\x01\tKEY\n", 9);
    }
    void whatIsNoRememberedFitIsIgnored() {
        QFETCH(QByteArray, contents);
        const QFont measured = firstStart(shrinkingFont());
        const QString kept = remembered();
        const QString key = kept.split(QLatin1Char('\t')).value(2).chopped(1);
        write(contents.replace("KEY", key.toUtf8()));

        window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
        QCOMPARE(captionFont(), measured);
        showAndConfirm();
        QVERIFY(QTest::qWaitFor([&] { return remembered() == kept; }, 5000));
    }

    // A cache that cannot be read or written (a directory where the file goes) only costs the
    // measuring.
    void anUnusableCacheOnlyCostsTheMeasuring() {
        const QFont measured = firstStart(shrinkingFont());
        forget();
        QVERIFY(QDir().mkpath(quorvane::ui::qt::CaptionMemory::path()));
        for (int start = 0; start < 2; ++start) {
            window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
            showAndConfirm();
            QCOMPARE(captionFont(), measured);
        }
        QVERIFY(QFileInfo(quorvane::ui::qt::CaptionMemory::path()).isDir());
    }

private:
    // A face too wide for the buttons at this size: the captions shrink.
    static QFont shrinkingFont() {
        QFont desktop(QStringLiteral("DejaVu Sans"));
        desktop.setPointSizeF(11.0);
        return desktop;
    }

    void open(const QFont& desktop) {
        QApplication::setFont(desktop);
        window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
        window_->show();
    }

    // Opens the window under the desktop font, with nothing remembered, until its first paint
    // has been confirmed; returns the captions' font it measured, and closes it again.
    QFont firstStart(const QFont& desktop) {
        QApplication::setFont(desktop);
        window_ = std::make_unique<quorvane::ui::qt::mainFrm>();
        showAndConfirm();
        [&] { QVERIFY(QTest::qWaitFor([] { return !remembered().isEmpty(); }, 5000)); }();
        const QFont measured = captionFont();
        window_.reset();
        return measured;
    }

    void showAndConfirm() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QFont captionFont() const { return window_->findChild<QPushButton*>()->font(); }
    QLineEdit& display() const { return *window_->findChild<QLineEdit*>(); }

    static QString remembered() {
        QFile file(quorvane::ui::qt::CaptionMemory::path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static void write(const QByteArray& contents) {
        QFile file(quorvane::ui::qt::CaptionMemory::path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(contents), contents.size());
    }
    static void forget() {
        const QString path = quorvane::ui::qt::CaptionMemory::path();
        if (QFileInfo(path).isDir()) {
            QDir(path).removeRecursively();
        }
        QFile::remove(path);
    }

    std::unique_ptr<quorvane::ui::qt::mainFrm> window_;
    QFont desktopFont_;
};

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
