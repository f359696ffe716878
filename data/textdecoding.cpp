#include "data/textdecoding.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include <cstring>

namespace
{

// "KS_C_5601-1987" -> "ksc56011987": the spellings of one name differ only in these.
QByteArray normalized(QByteArrayView name)
{
    QByteArray key = name.toByteArray().toLower();
    key.removeIf([](char c) { return c == '-' || c == '_' || c == ' ' || c == '.'; });
    return key;
}

struct CodePageName {
    const char *key; // normalized
    unsigned codePage;
};

// The names schedule files are saved under, beyond the "cp949"/"windows-949" forms that
// codePageForName() reads off by their number. EUC-KR is a subset of code page 949, which
// decodes it unchanged; "5601" is the Korean standard's own number.
constexpr CodePageName kCodePageNames[] = {
    {"euckr", 949},       {"cseuckr", 949},    {"uhc", 949},         {"ms949", 949},
    {"xwindows949", 949}, {"ksc5601", 949},    {"ksc56011987", 949}, {"ksc56011989", 949},
    {"5601", 949},        {"korean", 949},     {"shiftjis", 932},    {"sjis", 932},
    {"mskanji", 932},     {"windows31j", 932}, {"gbk", 936},         {"gb2312", 936},
    {"big5", 950},        {"eucjp", 20932},    {"koi8r", 20866},     {"koi8u", 21866},
};

// Decodes with the system's code page; only Windows has them.
QString decodeWithCodePage(unsigned codePage, QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    if (bytes.isEmpty())
        return QString();
    const int size = int(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return QString();
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()),
                        length);
    return text;
#else
    Q_UNUSED(codePage);
    Q_UNUSED(bytes);
    return QString();
#endif
}

// Whether this system can decode the code page; on other systems ICU stands in for them.
bool systemHasCodePage(unsigned codePage)
{
#ifdef Q_OS_WIN
    return codePage != 0 && IsValidCodePage(codePage);
#else
    Q_UNUSED(codePage);
    return false;
#endif
}

} // namespace

unsigned codePageForName(QByteArrayView name)
{
    const QByteArray key = normalized(name);
    for (const CodePageName &known : kCodePageNames) {
        if (key == known.key)
            return known.codePage;
    }
    // ISO 8859 part n is code page 28590 + n.
    if (key.startsWith("iso8859")) {
        bool ok = false;
        const unsigned part = key.mid(7).toUInt(&ok);
        return ok && part >= 1 && part <= 15 ? 28590 + part : 0;
    }
    for (const char *prefix : {"cp", "windows", "ms", "ibm", ""}) {
        if (!key.startsWith(prefix))
            continue;
        bool ok = false;
        const unsigned number = key.mid(qsizetype(std::strlen(prefix))).toUInt(&ok);
        // Only the families of double-byte and single-byte code pages Windows names by number.
        if (ok && ((number >= 437 && number <= 1258) || (number >= 20000 && number <= 29999)))
            return number;
    }
    return 0;
}

TextDecoder::TextDecoder(QByteArrayView name)
{
    if (name.isEmpty())
        return;
    // Qt's own decoders first: they know UTF-8, UTF-16, UTF-32 and Latin-1 everywhere.
    if (const auto encoding = QStringConverter::encodingForName(name.toByteArray().constData())) {
        m_decoder = QStringDecoder(*encoding, QStringDecoder::Flag::Stateless);
        return;
    }
    const unsigned codePage = codePageForName(name);
    if (systemHasCodePage(codePage)) {
        m_codePage = codePage;
        return;
    }
    // ICU knows the Windows code pages as "windows-<number>". Under its bare name "CP949" is
    // IBM's older Korean table, which lacks the syllables beyond EUC-KR.
    if (codePage != 0) {
        const QByteArray windowsName = "windows-" + QByteArray::number(codePage);
        m_decoder = QStringDecoder(windowsName.constData(), QStringDecoder::Flag::Stateless);
    }
    if (!m_decoder.isValid())
        m_decoder = QStringDecoder(name.toByteArray().constData(), QStringDecoder::Flag::Stateless);
}

bool TextDecoder::isValid() const
{
    return m_codePage != 0 || m_decoder.isValid();
}

QString TextDecoder::decode(QByteArrayView bytes) const
{
    if (m_codePage != 0)
        return decodeWithCodePage(m_codePage, bytes);
    if (!m_decoder.isValid())
        return QString();
    return m_decoder.decode(bytes);
}
