/*
 * Checks TextDecoder and codePageForName. A TextDecoder is built from an encoding name, reports
 * through isValid whether it knows that name, and turns bytes into a QString, setting an optional
 * bool to whether every byte belonged to the encoding. Data-driven rows pair a name with bytes and
 * the text they must give. Other rows cover names that must be refused and bytes outside the
 * encoding. Decoding must keep nothing from one call to the next. codePageForName maps a name to a
 * numeric code page, or to 0 when it has none.
 */
#include "data/textdecoding.h"

#include <QTest>

// The names and bytes a schedule file may come with, on every platform the timer ships for.
class TestTextDecoding : public QObject
{
    Q_OBJECT

  private slots:
    void decodesNamedEncodings_data();
    void decodesNamedEncodings();
    void refusesUnknownNames_data();
    void refusesUnknownNames();
    void reportsBytesOutsideTheEncoding_data();
    void reportsBytesOutsideTheEncoding();
    void textsAreIndependent();
    void codePageNames_data();
    void codePageNames();
};

// Several spellings of one encoding share the same bytes and text, so a row that fails on its own
// points at the name lookup rather than at the decoding.
void TestTextDecoding::decodesNamedEncodings_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QByteArray eucKr = QByteArray::fromHex("c7b3c2f720bed5");
    // These bytes are paired only with the CP949-family names ("CP949", "cp949", "windows-949",
    // "UHC"). Those names must therefore reach a decoder that accepts what "EUC-KR", "5601" and
    // "ks_c_5601-1987" are never given.
    const QByteArray beyondEucKr = QByteArray::fromHex("8c63b9e6b0a2c7cf");
    const QString windmill = QStringLiteral("풍차 앞");
    const QString tavern = QStringLiteral("똠방각하");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QStringLiteral("은빛호수").toUtf8()
                           << QStringLiteral("은빛호수");
    QTest::newRow("utf8") << QByteArray("utf8") << QByteArray("\xec\x9d\x80")
                          << QStringLiteral("은");
    QTest::newRow("EUC-KR") << QByteArray("EUC-KR") << eucKr << windmill;
    QTest::newRow("KS C 5601 by its number") << QByteArray("5601") << eucKr << windmill;
    QTest::newRow("CP949 beyond EUC-KR") << QByteArray("CP949") << beyondEucKr << tavern;
    QTest::newRow("cp949") << QByteArray("cp949") << beyondEucKr << tavern;
    QTest::newRow("windows-949") << QByteArray("windows-949") << beyondEucKr << tavern;
    QTest::newRow("ks_c_5601-1987") << QByteArray("ks_c_5601-1987") << eucKr << windmill;
    QTest::newRow("UHC") << QByteArray("UHC") << beyondEucKr << tavern;
    QTest::newRow("Latin-1") << QByteArray("ISO-8859-1") << QByteArray("caf\xe9")
                             << QStringLiteral("café");
    // Empty input under a known name must give an empty string and still count as valid.
    QTest::newRow("empty text") << QByteArray("CP949") << QByteArray() << QString();
}

void TestTextDecoding::decodesNamedEncodings()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const TextDecoder decoder(name);
    QVERIFY(decoder.isValid());
    // Starting from false proves that decode sets the flag to true, rather than leaving it
    // untouched.
    bool valid = false;
    QCOMPARE(decoder.decode(bytes, &valid), text);
    QVERIFY(valid);
}

// Each row's bytes begin with a readable "ok", and only that prefix is checked. The way bad bytes
// appear in the output is left open; only the flag must turn false.
void TestTextDecoding::reportsBytesOutsideTheEncoding_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("start");
    QTest::newRow("UTF-8, stray byte") << QByteArray("UTF-8") << QByteArray("ok\xff") << "ok";
    QTest::newRow("UTF-8, cut character")
        << QByteArray("UTF-8") << QByteArray("ok\xec\x9d") << "ok";
    QTest::newRow("CP949, no such lead byte")
        << QByteArray("CP949") << QByteArray("ok\xff\xa1") << "ok";
    QTest::newRow("CP949, half a pair") << QByteArray("CP949") << QByteArray("ok\xc7") << "ok";
    // Hangul written as UTF-8 and read as CP949 must be flagged, not passed off as other text.
    QTest::newRow("CP949 given UTF-8")
        << QByteArray("CP949") << QStringLiteral("ok 은빛호수").toUtf8() << "ok";
}

void TestTextDecoding::reportsBytesOutsideTheEncoding()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, start);
    // Starting from true proves that decode clears the flag itself.
    bool valid = true;
    const QString text = TextDecoder(name).decode(bytes, &valid);
    QVERIFY(!valid);
    QVERIFY2(text.startsWith(start), qPrintable(text));
}

// An empty name, a prefix with no number, and a number that names no code page must all be
// refused, not just names that look foreign.
void TestTextDecoding::refusesUnknownNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("made up") << QByteArray("KLINGON-8");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("prefix without number") << QByteArray("windows-");
    QTest::newRow("no such code page") << QByteArray("cp12");
}

void TestTextDecoding::refusesUnknownNames()
{
    QFETCH(QByteArray, name);
    const TextDecoder decoder(name);
    QVERIFY(!decoder.isValid());
    // decode is called here without the flag pointer, and an invalid decoder must give an empty
    // string.
    QCOMPARE(decoder.decode("abc"), QString());
}

void TestTextDecoding::textsAreIndependent()
{
    // Each schedule entry is decoded on its own: half a character at the end of one must not
    // swallow the start of the next.
    for (const char *name : {"UTF-8", "CP949"}) {
        const TextDecoder decoder(name);
        // The half is a lead byte, or a cut UTF-8 sequence, with no follower. If the decoder
        // carried it into the next call, the next bytes would be read as its continuation.
        const QByteArray half =
            QByteArray(name) == "UTF-8" ? QByteArray("\xec\x9d") : QByteArray("\xc7");
        // The result is thrown away; only what might carry over to the next call matters.
        decoder.decode(half);
        QCOMPARE(decoder.decode("AB"), QStringLiteral("AB")); // 'A' could end a CP949 pair
    }
}

// Several aliases must all land on 949. UTF-8 gives 0, which the row name leaves to Qt. The
// "ISO-8859-2" row needs a number while "ISO-8859-99" must give 0, so a name's part number is
// checked, not just its prefix.
void TestTextDecoding::codePageNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<uint>("codePage");
    QTest::newRow("EUC-KR") << QByteArray("EUC-KR") << 949u;
    QTest::newRow("KS_C_5601-1987") << QByteArray("KS_C_5601-1987") << 949u;
    QTest::newRow("x-windows-949") << QByteArray("x-windows-949") << 949u;
    QTest::newRow("MS949") << QByteArray("MS949") << 949u;
    QTest::newRow("949") << QByteArray("949") << 949u;
    QTest::newRow("windows-1252") << QByteArray("windows-1252") << 1252u;
    QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << 932u;
    QTest::newRow("ISO-8859-2") << QByteArray("ISO-8859-2") << 28592u;
    QTest::newRow("ISO-8859-99") << QByteArray("ISO-8859-99") << 0u;
    QTest::newRow("UTF-8 is Qt's") << QByteArray("UTF-8") << 0u;
    QTest::newRow("unknown") << QByteArray("KLINGON-8") << 0u;
    QTest::newRow("out of range") << QByteArray("cp12") << 0u;
}

void TestTextDecoding::codePageNames()
{
    QFETCH(QByteArray, name);
    QFETCH(uint, codePage);
    QCOMPARE(codePageForName(name), codePage);
}

// Decoding needs no widgets, so no QApplication is created.
QTEST_GUILESS_MAIN(TestTextDecoding)
#include "tst_textdecoding.moc"
