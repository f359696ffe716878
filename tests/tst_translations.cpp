#include "app/translations.h"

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
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z]\\)$")));
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

QString buttonText(QMessageBox::StandardButton which)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("확인"), QStringLiteral("?"), which);
    return shownText(box.button(which));
}

} // namespace

// Qt's own standard texts speak Korean to the players, whatever the computer's language. Each
// test starts with no catalogue installed and installs what it needs itself, so that it passes
// alone and in any order.
class TranslationsTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void init()
    {
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    void englishBeforeInstalling()
    {
        // The test runs in the C locale: nothing would translate these by itself.
        QCOMPARE(buttonText(QMessageBox::Yes), QStringLiteral("Yes"));
        QCOMPARE(buttonText(QMessageBox::Cancel), QStringLiteral("Cancel"));
    }

    void standardButtonsReadKorean_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("예");
        QTest::newRow("no") << int(QMessageBox::No) << QStringLiteral("아니요");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("취소");
        QTest::newRow("ok") << int(QMessageBox::Ok) << QStringLiteral("확인");
    }

    void standardButtonsReadKorean()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        installQtTranslations(*qApp);
        QCOMPARE(buttonText(QMessageBox::StandardButton(button)), text);
    }

    void mnemonicsSurviveTranslation()
    {
        // Alt+Y still answers the quit question.
        installQtTranslations(*qApp);
        QMessageBox box(QMessageBox::Question, QStringLiteral("확인"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QVERIFY(box.button(QMessageBox::Yes)->text().contains(QLatin1Char('&')));
        QVERIFY(box.button(QMessageBox::No)->text().contains(QLatin1Char('&')));
    }
};

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
