/*
 * Checks that installing translations switches both the program's own strings and Qt's standard
 * dialog button texts between Korean and English, and that chooseLanguage picks a language from a
 * stored choice and the system's list of languages. Each slot starts and ends by removing every
 * QTranslator that is a child of the application object, so a language installed for one row
 * cannot leak into the next. Button texts come from a throwaway QMessageBox and have their
 * mnemonic markers stripped before comparison. One test reads the raw text instead, to check that
 * the '&' marker is still there.
 */
#include "app/translations.h"

#include "support/logcapture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

namespace
{

// What the player reads on the button: the mnemonic marker and a trailing "(&Y)" go unseen.
QString shownText(const QAbstractButton *button)
{
    // The regex is anchored at the end, so only a trailing group such as "Text(&Y)" becomes
    // "Text". The following '&' removal then turns an inline marker like "&Yes" into "Yes".
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z]\\)$")));
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

QString buttonText(QMessageBox::StandardButton which)
{
    // The box carries only the one requested button, so button(which) finds it. Title and body are
    // irrelevant, and the box is destroyed on return after its text has been copied out.
    QMessageBox box(QMessageBox::Question, QStringLiteral("확인"), QStringLiteral("?"), which);
    return shownText(box.button(which));
}

void removeTranslations()
{
    // Each translator is unregistered before it is deleted, so the application never keeps a
    // pointer to a freed translator.
    const QList<QTranslator *> installed = qApp->findChildren<QTranslator *>();
    for (QTranslator *translator : installed) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

// Needed so UiLanguage can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(UiLanguage)

// The timer speaks Korean to Korean players and English to everyone else, its own texts and
// Qt's standard texts alike; a choice stored by the player wins over the system's language.
class TranslationsTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void init() { removeTranslations(); }
    void cleanup() { removeTranslations(); }

    void englishBeforeInstalling()
    {
        // The test runs in the C locale: nothing would translate these by itself.
        QCOMPARE(buttonText(QMessageBox::Yes), QStringLiteral("Yes"));
        QCOMPARE(buttonText(QMessageBox::Cancel), QStringLiteral("Cancel"));
    }

    void standardButtonsFollowTheLanguage_data()
    {
        QTest::addColumn<UiLanguage>("language");
        // The button is kept as a plain int column and cast back to StandardButton in the test, so
        // the enum itself needs no metatype.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("yes") << UiLanguage::Korean << int(QMessageBox::Yes) << "예";
        QTest::newRow("no") << UiLanguage::Korean << int(QMessageBox::No) << "아니요";
        QTest::newRow("cancel") << UiLanguage::Korean << int(QMessageBox::Cancel) << "취소";
        QTest::newRow("ok") << UiLanguage::Korean << int(QMessageBox::Ok) << "확인";
        QTest::newRow("yes, English") << UiLanguage::English << int(QMessageBox::Yes) << "Yes";
        QTest::newRow("cancel, English")
            << UiLanguage::English << int(QMessageBox::Cancel) << "Cancel";
    }

    void standardButtonsFollowTheLanguage()
    {
        QFETCH(UiLanguage, language);
        QFETCH(int, button);
        QFETCH(QString, text);
        // Translations are installed before buttonText builds its box, so the box reads the
        // translated texts when it is created.
        installTranslations(*qApp, language);
        QCOMPARE(buttonText(QMessageBox::StandardButton(button)), text);
    }

    void theTimersOwnTextsFollowTheLanguage_data()
    {
        QTest::addColumn<UiLanguage>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("Korean, as written") << UiLanguage::Korean << "단축키";
        QTest::newRow("English") << UiLanguage::English << "Hotkeys";
    }

    void theTimersOwnTextsFollowTheLanguage()
    {
        QFETCH(UiLanguage, language);
        QFETCH(QString, text);
        installTranslations(*qApp, language);
        // The source text is already Korean. The Korean row therefore proves it is left as
        // written, while English must map it to a different string under the same context name.
        QCOMPARE(QCoreApplication::translate("HotkeySettingsWindow", "단축키"), text);
    }

    void mnemonicsSurviveTranslation()
    {
        installTranslations(*qApp, UiLanguage::Korean);
        // Alt+Y still answers the quit question.
        QMessageBox box(QMessageBox::Question, QStringLiteral("확인"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Raw text() is used here rather than shownText, because shownText would strip the very
        // marker being checked.
        QVERIFY(box.button(QMessageBox::Yes)->text().contains(QLatin1Char('&')));
        QVERIFY(box.button(QMessageBox::No)->text().contains(QLatin1Char('&')));
    }

    void theLanguageChosen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<UiLanguage>("language");
        QTest::addColumn<bool>("logged");

        // The second list entry does not rescue the row with "de-DE" first: only the first system
        // language decides, so a later "ko-KR" still yields English.
        QTest::newRow("a Korean system")
            << "system" << QStringList{"ko-KR", "ko"} << UiLanguage::Korean << false;
        QTest::newRow("an English system")
            << "system" << QStringList{"en-US", "en"} << UiLanguage::English << false;
        QTest::newRow("any other language: English")
            << "system" << QStringList{"de-DE", "ko-KR"} << UiLanguage::English << false;
        QTest::newRow("the C locale keeps the texts as written")
            << "system" << QStringList{"C"} << UiLanguage::Korean << false;
        QTest::newRow("Korean chosen on an English system")
            << "ko" << QStringList{"en-US"} << UiLanguage::Korean << false;
        QTest::newRow("English chosen on a Korean system")
            << "en" << QStringList{"ko-KR"} << UiLanguage::English << false;
        // An unknown stored value is treated as "system" and is the only row where something must
        // be logged.
        QTest::newRow("a broken choice follows the system")
            << "klingon" << QStringList{"en-GB"} << UiLanguage::English << true;
    }

    void theLanguageChosen()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, system);
        QFETCH(UiLanguage, language);
        QFETCH(bool, logged);
        // LogCapture collects log lines only while it lives, so it must exist before
        // chooseLanguage runs.
        LogCapture log;
        QCOMPARE(chooseLanguage(stored, system), language);
        QCOMPARE(!log.lines.isEmpty(), logged);
    }
};

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
