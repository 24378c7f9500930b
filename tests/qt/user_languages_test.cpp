// The user's languages, read from the environment as the program starts: the catalog they pick,
// and a bound on how much of a long LANGUAGE is read.

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QTranslator>

#include "translations.hpp"
#include "window_texts.hpp"

namespace {

// One variable of the environment as a case sets it; "-" unsets it.
void set(const char* variable, const QByteArray& value) {
    if (value == "-") {
        qunsetenv(variable);
    } else {
        qputenv(variable, value);
    }
}

// LANGUAGE with `count` entries that have no catalog, then `last`.
QByteArray longLanguage(int count, const QByteArray& last) {
    QByteArray list;
    for (int i = 0; i < count; ++i) {
        list += "x" + QByteArray::number(i) + "_XX:";
    }
    return list + last;
}

} // namespace

class UserLanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        for (QTranslator* installed : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
        }
    }

    void readFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("point"); // the word the catalog found says for the point

        QTest::newRow("LANGUAGE first")
            << QByteArray("de_DE:fr") << QByteArray("fr_FR.UTF-8") << QByteArray("-")
            << QByteArray("-") << QStringList{"de_DE", "fr"} << "Punkt";
        QTest::newRow("LC_ALL") << QByteArray("") << QByteArray("de_AT.UTF-8@euro")
                                << QByteArray("fr_FR") << QByteArray("-") << QStringList{"de_AT"}
                                << "Punkt";
        QTest::newRow("LC_MESSAGES")
            << QByteArray("-") << QByteArray("-") << QByteArray("pt_BR.UTF-8")
            << QByteArray("de_DE") << QStringList{"pt_BR"} << "ponto";
        QTest::newRow("LANG") << QByteArray("-") << QByteArray("-") << QByteArray("-")
                              << QByteArray("de_DE.UTF-8") << QStringList{"de_DE"} << "Punkt";
        QTest::newRow("C") << QByteArray("-") << QByteArray("C.UTF-8") << QByteArray("-")
                           << QByteArray("de_DE") << QStringList{"C"} << "point";
        QTest::newRow("none") << QByteArray("-") << QByteArray("-") << QByteArray("-")
                              << QByteArray("-") << QStringList{} << "point";
        // A language without a catalog is passed over; English before a catalog's stops there.
        QTest::newRow("no catalog first")
            << QByteArray("xx_XX:de") << QByteArray("-") << QByteArray("-") << QByteArray("-")
            << QStringList{"xx_XX", "de"} << "Punkt";
        QTest::newRow("English before German")
            << QByteArray("xx_XX:en_GB:de") << QByteArray("-") << QByteArray("-") << QByteArray("-")
            << QStringList{"xx_XX", "en_GB", "de"} << "point";
        QTest::newRow("twice and empty")
            << QByteArray("de::de_DE.UTF-8:de") << QByteArray("-") << QByteArray("-")
            << QByteArray("-") << QStringList{"de", "de_DE"} << "Punkt";
    }

    void readFromTheEnvironment() {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(QStringList, languages);
        QFETCH(QString, point);
        set("LANGUAGE", language);
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
        QCOMPARE(quorvane::ui::qt::userLanguages(), languages);
        quorvane::ui::qt::installTranslations(*qApp);
        QCOMPARE(quorvane::ui::qt::translated(quorvane::ui::model::kPointText), point);
    }

    // A LANGUAGE of 131 kB (15,000 entries) is looked at only as far as its first entries: a
    // catalog there is found, one after them is not looked for.
    void aLongLanguageIsReadOnlyAtItsStart() {
        set("LC_ALL", "-");
        set("LANG", "-");
        const QByteArray late = longLanguage(15'000, "de");
        QVERIFY(late.size() > 131'000);
        set("LANGUAGE", late);
        const QStringList looked = quorvane::ui::qt::userLanguages();
        QCOMPARE(looked.size(), quorvane::ui::qt::kMostLanguages);
        QCOMPARE(looked.constFirst(), QStringLiteral("x0_XX"));
        quorvane::ui::qt::installTranslations(*qApp);
        QCOMPARE(quorvane::ui::qt::translated(quorvane::ui::model::kPointText),
                 QStringLiteral("point"));

        set("LANGUAGE", "x_XX:de:" + late);
        QCOMPARE(quorvane::ui::qt::userLanguages().size(), quorvane::ui::qt::kMostLanguages);
        quorvane::ui::qt::installTranslations(*qApp);
        QCOMPARE(quorvane::ui::qt::translated(quorvane::ui::model::kPointText),
                 QStringLiteral("Punkt"));
    }
};

QTEST_GUILESS_MAIN(UserLanguagesTest)
#include "user_languages_test.moc"
