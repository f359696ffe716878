#include "data/textdecoding.h"

#include <QStringDecoder>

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
QString decodeWithCodePage(unsigned codePage, QByteArrayView bytes, bool *valid)
{
#ifdef Q_OS_WIN
    if (valid) {
        // Some code pages take no flags at all; they decode whatever they get.
        *valid = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                     int(bytes.size()), nullptr, 0) > 0 ||
                 GetLastError() != ERROR_NO_UNICODE_TRANSLATION;
    }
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
    if (valid)
        *valid = false;
    return QString();
#endif
}

// An ICU-backed QStringDecoder must never be moved once made: Qt 6.4 then hands ICU a stale
// pointer to count invalid bytes in. So each use makes its own.
bool qtKnows(const QByteArray &name)
{
    return QStringDecoder(name.constData()).isValid();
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
    const QByteArray asGiven = name.toByteArray();
    if (QStringConverter::encodingForName(asGiven.constData())) {
        m_name = asGiven;
        return;
    }
    const unsigned codePage = codePageForName(name);
    if (systemHasCodePage(codePage)) {
        m_codePage = codePage;
        return;
    }
    // ICU knows the Windows code pages as "windows-<number>". Under its bare name "CP949" is
    // IBM's older Korean table, which lacks the syllables beyond EUC-KR.
    const QByteArray windowsName = "windows-" + QByteArray::number(codePage);
    if (codePage != 0 && qtKnows(windowsName))
        m_name = windowsName;
    else if (qtKnows(asGiven))
        m_name = asGiven;
}

bool TextDecoder::isValid() const
{
    return m_codePage != 0 || !m_name.isEmpty();
}

QString TextDecoder::decode(QByteArrayView bytes, bool *valid) const
{
    if (m_codePage != 0)
        return decodeWithCodePage(m_codePage, bytes, valid);
    if (m_name.isEmpty()) {
        if (valid)
            *valid = false;
        return QString();
    }
    QStringDecoder decoder(m_name.constData(), QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}
