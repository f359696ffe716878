/*
 * Builds the Korean messages the player sees when the schedule file is refused, and the byte-level
 * helpers they rest on. Encoding checks (valid UTF-8, ASCII, a declared decoder) decide how file
 * bytes quoted in a message are shown and which encoding to suggest. Line finders place a quoted
 * text or a stray byte by counting the newlines before it. luaErrorReason splits a located Lua
 * error into line and message and adds a hint for common hand-editing mistakes; the other builders
 * assemble a message from a line, a Lua type and names. Every player-facing text goes through
 * QCoreApplication::translate in the "SequenceFile" context.
 */
#include "data/sequencereasons.h"

#include "data/luastate.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>

#include <lua.hpp>

#include <algorithm>
#include <cmath>

DecodedText decodeText(const TextDecoder &decoder, const char *bytes, size_t length)
{
    DecodedText decoded;
    // The decoder reports through the pointer into decoded.valid, which starts true, so validity
    // is whatever the decoder leaves there.
    decoded.text = decoder.decode(QByteArrayView(bytes, qsizetype(length)), &decoded.valid);
    return decoded;
}

bool isValidUtf8(QByteArrayView bytes)
{
    // Stateless means each call judges these bytes alone: a sequence cut off at the end is not
    // held over for a later call, so it counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool isAscii(QByteArrayView bytes)
{
    // Compared as uchar so that high bytes are not negative where char is signed; an empty view
    // counts as ASCII.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool isUtf8Name(const QByteArray &name)
{
    // An unknown name gives no encoding at all, which never equals Utf8, so it reads as false.
    return QStringConverter::encodingForName(name.constData()) == QStringConverter::Utf8;
}

QString messageText(const QByteArray &bytes)
{
    // Plain ASCII is valid UTF-8 and is taken here. CP949 is tried only if the converter exists;
    // Latin-1 maps every byte to a character, so the last branch always yields text.
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    const TextDecoder korean("CP949");
    return korean.isValid() ? korean.decode(bytes) : QString::fromLatin1(bytes);
}

namespace
{

int lineAt(const QByteArray &source, qsizetype position)
{
    return int(QByteArrayView(source).first(position).count('\n')) + 1;
}

// The first line whose bytes are not in `decoder`'s encoding; 0 when every line is.
int firstLineNotIn(const TextDecoder &decoder, const QByteArray &source)
{
    int line = 1;
    // split keeps empty pieces, so the numbering matches lineAt; each line is decoded on its own,
    // and a trailing newline adds an empty piece that decodes.
    for (const QByteArray &bytes : source.split('\n')) {
        if (!decodeText(decoder, bytes.constData(), size_t(bytes.size())).valid)
            return line;
        ++line;
    }
    return 0;
}

// What the file's encoding line should say instead, judged from bytes that did not decode.
QString encodingHint(const QByteArray &bytes)
{
    // Checked in order: UTF-8 first, then CP949 if that converter exists, then a general request
    // to name the encoding.
    if (isValidUtf8(bytes))
        return QCoreApplication::translate(
            "SequenceFile", "파일이 UTF-8로 저장되어 있다면 encoding = \"UTF-8\"로 바꾸세요.");
    const TextDecoder korean("CP949");
    if (korean.isValid()) {
        if (decodeText(korean, bytes.constData(), size_t(bytes.size())).valid)
            return QCoreApplication::translate(
                "SequenceFile",
                "파일이 CP949(EUC-KR)로 저장되어 있다면 encoding = \"CP949\"로 바꾸세요.");
    }
    return QCoreApplication::translate(
        "SequenceFile", "파일을 저장한 인코딩을 encoding에 적으세요. 예: encoding = \"CP949\"");
}

} // namespace

int lineOfText(const QByteArray &source, const QByteArray &text)
{
    // An empty text would match at once, so it reports no line.
    if (text.isEmpty())
        return 0;
    // A quoted match is preferred so a text that also sits inside a longer one lands on its own
    // entry: for "ab" in x = "cab", y = "ab" the search finds "ab" with its quotes, not inside
    // "cab". Double quotes are tried before single ones.
    for (const char quote : {'"', '\''}) {
        const qsizetype at = source.indexOf(quote + text + quote);
        if (at >= 0)
            return lineAt(source, at);
    }
    // Unquoted fallback; still 0 when the bytes appear nowhere.
    const qsizetype at = source.indexOf(text);
    return at >= 0 ? lineAt(source, at) : 0;
}

int firstNonAsciiLine(const QByteArray &source)
{
    const auto at =
        std::find_if(source.begin(), source.end(), [](char c) { return uchar(c) >= 0x80; });
    // 0 when every byte is ASCII, else the line of the first byte at or above 0x80.
    return at == source.end() ? 0 : lineAt(source, at - source.begin());
}

QString lineText(int line)
{
    return QCoreApplication::translate("SequenceFile", "%1번째 줄").arg(line);
}

QString luaTypeText(int type)
{
    switch (type) {
    case LUA_TNIL:
        return QCoreApplication::translate("SequenceFile", "값이 없음(nil)");
    case LUA_TBOOLEAN:
        return QCoreApplication::translate("SequenceFile", "참/거짓 값");
    case LUA_TNUMBER:
        return QCoreApplication::translate("SequenceFile", "숫자");
    case LUA_TSTRING:
        return QCoreApplication::translate("SequenceFile", "글자");
    case LUA_TTABLE:
        return QCoreApplication::translate("SequenceFile", "표");
    case LUA_TFUNCTION:
        return QCoreApplication::translate("SequenceFile", "함수");
    // Types not listed (userdata, threads) share this text.
    default:
        return QCoreApplication::translate("SequenceFile", "목록이 아닌 값");
    }
}

QString entryText(const EntryKey &key)
{
    // Only a whole number from 1 to 1e9 shows as the entry's own index, and the bound keeps the
    // qint64 conversion exact; key 3.0 shows 3, while 2.5 or a text key shows the traversal
    // ordinal instead.
    const bool wholeIndex =
        key.numeric && key.number >= 1 && key.number <= 1e9 && std::floor(key.number) == key.number;
    return QCoreApplication::translate("SequenceFile", "%1번째 항목")
        .arg(wholeIndex ? qint64(key.number) : key.ordinal);
}

// A Lua error "Sequence.lua:12: message" as the line and the message, with a hint for the
// mistakes people make when they edit the file by hand.
QString luaErrorReason(const QByteArray &raw, bool running)
{
    static const QRegularExpression located(QStringLiteral("^Sequence\\.lua:(\\d+): (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression nearToken(QStringLiteral("near '(.*)'$"));
    // Matches Lua's note on an unclosed bracket, capturing the bracket and the line it was opened
    // on.
    static const QRegularExpression opened(QStringLiteral("to close '(.+)' at line (\\d+)"));
    QString message = messageText(raw);
    int line = 0;
    const QRegularExpressionMatch match = located.match(message);
    if (match.hasMatch()) {
        line = match.captured(1).toInt();
        message = match.captured(2);
    }

    // A run stopped for taking too long gets only the endless-loop text, prefixed by its line when
    // known, and none of Lua's words.
    if (message.contains(QLatin1String(kRunsTooLong))) {
        const QString endless =
            QCoreApplication::translate("SequenceFile", "실행이 끝나지 않습니다. 끝나지 않는 "
                                                        "반복(while, for)이 있는지 확인하세요.");
        return line > 0 ? QStringLiteral("%1: %2").arg(lineText(line), endless) : endless;
    }

    QStringList reason;
    const QString where =
        line > 0 ? lineText(line) : QCoreApplication::translate("SequenceFile", "파일");
    // running picks the wording for a run error over a syntax error; where is the line, or "file"
    // when none was found.
    reason << (running
                   ? QCoreApplication::translate("SequenceFile", "%1을 실행하다 오류가 났습니다.")
                   : QCoreApplication::translate("SequenceFile", "%1에 문법 오류가 있습니다."))
                  .arg(where);
    // The mistakes of hand editing, said in the player's words; Lua's own words follow.
    if (message.contains(QLatin1String("attempt to call"))) {
        reason << QCoreApplication::translate(
            "SequenceFile", "이 파일에서는 print 같은 함수를 쓸 수 없습니다. 값과 표만 "
                            "적으세요.");
    } else if (message.contains(QLatin1String("unfinished string"))) {
        reason << QCoreApplication::translate(
            "SequenceFile", "따옴표(\")로 연 글자가 같은 줄에서 닫히지 않았습니다.");
    } else if (message.contains(QLatin1String("expected"))) {
        // captured(1) is empty when no token is named. A token Lua quotes as a string already
        // carries its own quotes; any other is put in single quotes.
        QString token = nearToken.match(message).captured(1);
        if (token == QLatin1String("<eof>"))
            token = QCoreApplication::translate("SequenceFile", "파일 끝");
        else if (!token.startsWith(QLatin1Char('"')) && !token.startsWith(QLatin1Char('\'')))
            token = QStringLiteral("'%1'").arg(token);
        QString hint =
            token.isEmpty()
                ? QCoreApplication::translate("SequenceFile",
                                              "이 줄이나 바로 앞 줄 끝에 쉼표(,)가 빠졌는지 "
                                              "확인하세요.")
                : QCoreApplication::translate("SequenceFile",
                                              "%1 바로 앞에 쉼표(,)가 빠졌는지 확인하세요.")
                      .arg(token);
        // When Lua names an unclosed bracket, the comma hint stays as the first part and the
        // bracket with its opening line is added after it.
        const QRegularExpressionMatch open = opened.match(message);
        if (open.hasMatch())
            hint =
                QCoreApplication::translate(
                    "SequenceFile", "%1 %2번째 줄에서 연 괄호 '%3'가 닫히지 않았을 수도 있습니다.")
                    .arg(hint, open.captured(2), open.captured(1));
        reason << hint;
    }
    // Lua's own message always comes last, and the parts are joined one per line.
    reason << QStringLiteral("(Lua: %1)").arg(message);
    return reason.join(QLatin1Char('\n'));
}

QString unknownEncodingReason(int type, const QByteArray &name)
{
    // Three cases in order: encoding absent, present but not a string, or a string naming no known
    // encoding.
    if (type == LUA_TNIL)
        return QCoreApplication::translate(
            "SequenceFile", "encoding이 없습니다. 파일 첫머리에 encoding = \"UTF-8\"처럼 "
                            "파일을 저장한 인코딩을 적으세요.");
    if (name.isNull())
        return QCoreApplication::translate(
                   "SequenceFile", "encoding이 글자가 아니라 %1입니다. 예: encoding = \"UTF-8\"")
            .arg(luaTypeText(type));
    return QCoreApplication::translate(
               "SequenceFile", "encoding = \"%1\"은 알 수 없는 인코딩입니다.\n파일을 저장한 "
                               "인코딩을 적으세요. 예: \"UTF-8\", \"CP949\", \"EUC-KR\"")
        .arg(messageText(name));
}

QString utf8FileReason(const QByteArray &source, const QByteArray &declared)
{
    // Points at the first non-ASCII line, since those bytes are what the declared encoding failed
    // on.
    return QCoreApplication::translate(
               "SequenceFile", "%1의 글자가 encoding = \"%2\"에 맞지 않습니다.\n파일이 UTF-8로 "
                               "저장되어 있습니다. encoding = \"UTF-8\"로 바꾸세요.")
        .arg(lineText(firstNonAsciiLine(source)), messageText(declared));
}

QString encodingProblem(const EntryProblem &problem, const TextDecoder &decoder,
                        const QByteArray &declared, const QByteArray &source)
{
    // Looks for the line by the entry's own bytes first, and if they cannot be found, by the first
    // line the decoder rejects.
    int line = lineOfText(source, problem.bytes);
    if (line == 0)
        line = firstLineNotIn(decoder, source);
    const QString where =
        line > 0 ? QStringLiteral("%1(%2)").arg(lineText(line), problem.text) : problem.text;
    return QCoreApplication::translate("SequenceFile",
                                       "%1의 글자가 encoding = \"%2\"에 맞지 않습니다.\n%3")
        .arg(where, messageText(declared), encodingHint(problem.bytes));
}

QString entryProblemReason(const EntryProblem &problem, const QByteArray &source, const char *key)
{
    // Null bytes skip the search. A found line prefixes the text; with no line and no text the
    // message falls back to naming the key.
    const int line = problem.bytes.isNull() ? 0 : lineOfText(source, problem.bytes);
    if (line > 0)
        return QStringLiteral("%1: %2").arg(lineText(line), problem.text);
    if (problem.text.isEmpty())
        return QCoreApplication::translate("SequenceFile", "%1을 읽을 수 없습니다.")
            .arg(QLatin1String(key));
    return problem.text;
}

QString missingListReason(const char *listKey, int type, const QByteArray &similarName)
{
    const QString key = QLatin1String(listKey);
    // Absent with a similar global name suggests a spelling mistake. A non-table gets its type
    // named; anything reaching the end is a table and is reported as empty.
    if (type == LUA_TNIL) {
        if (!similarName.isEmpty())
            return QCoreApplication::translate("SequenceFile",
                                               "%1 목록이 없습니다.\n비슷한 이름이 있습니다: %2. "
                                               "철자를 확인하세요.")
                .arg(key, messageText(similarName));
        return QCoreApplication::translate("SequenceFile", "%1 목록이 없습니다.").arg(key);
    }
    if (type != LUA_TTABLE)
        return QCoreApplication::translate(
                   "SequenceFile",
                   "%1: 목록(표)이 아니라 %2입니다. 예: %1 = { \"첫째\", \"둘째\" }")
            .arg(key, luaTypeText(type));
    return QCoreApplication::translate("SequenceFile",
                                       "%1: 목록이 비어 있습니다. 항목이 하나 이상 있어야 합니다.")
        .arg(key);
}

QString sequenceFailureText(SequenceFailure failure)
{
    switch (failure) {
    case SequenceFailure::None:
        // None breaks out to the empty string below, which also covers any value outside the enum.
        break;
    case SequenceFailure::FileInvalid:
        return QCoreApplication::translate("SequenceFile",
                                           "설정파일[Sequence.lua]이 잘못 되었습니다.\n"
                                           "프로그램을 실행 할 수 없습니다.");
    case SequenceFailure::NoEncoding:
        return QCoreApplication::translate(
            "SequenceFile",
            "설정파일[Sequence.lua]에서 encoding를 찾을 수 없거나 올바르지 않습니다.");
    case SequenceFailure::ContentMissing:
        return QCoreApplication::translate("SequenceFile",
                                           "설정파일[Sequence.lua]의 내용이 누락 되었습니다.\n"
                                           "프로그램을 실행 할 수 없습니다.");
    }
    return QString();
}
