#include "data/sequenceloader.h"

#include "data/logging.h"
#include "data/plainfile.h"
#include "data/textdecoding.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

// The data file is something a player may download from anywhere, so the chunk runs on a
// budget: it can neither spin nor eat the machine, and whatever it does ends as "file invalid".
// Whatever is refused is refused with a reason the player can act on: the line, the list, the
// entry and the field, in Korean.
namespace
{

constexpr size_t kMemoryLimit = 64u * 1024u * 1024u;
constexpr int kHookInterval = 1000; // instructions between two budget checks
constexpr quint64 kInstructionLimit = 100'000'000;
constexpr qint64 kTimeLimitMs = 2000;
// A list may name one long string a million times; what we copy out is bounded separately from
// what the chunk may hold. Each element costs its bytes plus a share for the list slot.
constexpr qint64 kListByteLimit = 16 * 1024 * 1024;
constexpr qint64 kElementOverhead = 64;
// Looking for a misspelt list name visits this many globals at most.
constexpr int kGlobalsToCompare = 10000;
const char *const kRunsTooLong = "the schedule file runs too long";

struct StateBudget {
    size_t used = 0;
    quint64 instructions = 0;
    QElapsedTimer clock;
};

void *boundedAlloc(void *ud, void *ptr, size_t osize, size_t nsize)
{
    auto *budget = static_cast<StateBudget *>(ud);
    if (nsize == 0) {
        std::free(ptr);
        budget->used -= osize;
        return nullptr;
    }
    if (nsize > osize && nsize - osize > kMemoryLimit - budget->used)
        return nullptr; // Lua turns this into a memory error
    void *grown = std::realloc(ptr, nsize);
    if (!grown)
        return nsize <= osize ? ptr : nullptr; // Lua relies on shrinking never failing
    budget->used = budget->used - osize + nsize;
    return grown;
}

void budgetHook(lua_State *state, lua_Debug *where)
{
    void *ud = nullptr;
    lua_getallocf(state, &ud);
    auto *budget = static_cast<StateBudget *>(ud);
    budget->instructions += kHookInterval;
    if (budget->instructions <= kInstructionLimit && !budget->clock.hasExpired(kTimeLimitMs))
        return;
    // The line the chunk is stuck on, as Lua's own errors give it.
    if (lua_getinfo(state, "l", where) && where->currentline > 0)
        luaL_error(state, "Sequence.lua:%d: %s", where->currentline, kRunsTooLong);
    luaL_error(state, kRunsTooLong);
}

// Closes the state on every way out of the loader.
struct StateHolder {
    lua_State *state;
    ~StateHolder()
    {
        if (state)
            lua_close(state);
    }
};

// ---- Texts and where they are ----

// Bytes in the file's declared encoding, decoded, and whether they really were that encoding.
struct DecodedText {
    QString text;
    bool valid = true;
};

DecodedText decodeText(const TextDecoder &decoder, const char *bytes, size_t length)
{
    DecodedText decoded;
    decoded.text = decoder.decode(QByteArrayView(bytes, qsizetype(length)), &decoded.valid);
    return decoded;
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool isUtf8Name(const QByteArray &name)
{
    return QStringConverter::encodingForName(name.constData()) == QStringConverter::Utf8;
}

// A Lua message quotes the file's own bytes ("near '은빛'"): shown as UTF-8 when they are, else
// as the Korean code page the other files are saved in.
QString messageText(const QByteArray &bytes)
{
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    const TextDecoder korean("CP949");
    return korean.isValid() ? korean.decode(bytes) : QString::fromLatin1(bytes);
}

int lineAt(const QByteArray &source, qsizetype position)
{
    return int(QByteArrayView(source).first(position).count('\n')) + 1;
}

// The line of the file where a text stands, as written between quotes; 0 when the file writes
// it another way (escapes, or a text built by the chunk).
int lineOfText(const QByteArray &source, const QByteArray &text)
{
    if (text.isEmpty())
        return 0;
    for (const char quote : {'"', '\''}) {
        const qsizetype at = source.indexOf(quote + text + quote);
        if (at >= 0)
            return lineAt(source, at);
    }
    const qsizetype at = source.indexOf(text);
    return at >= 0 ? lineAt(source, at) : 0;
}

// The first line whose bytes are not in `decoder`'s encoding; 0 when every line is.
int firstLineNotIn(const TextDecoder &decoder, const QByteArray &source)
{
    int line = 1;
    for (const QByteArray &bytes : source.split('\n')) {
        if (!decodeText(decoder, bytes.constData(), size_t(bytes.size())).valid)
            return line;
        ++line;
    }
    return 0;
}

int firstNonAsciiLine(const QByteArray &source)
{
    const auto at =
        std::find_if(source.begin(), source.end(), [](char c) { return uchar(c) >= 0x80; });
    return at == source.end() ? 0 : lineAt(source, at - source.begin());
}

QString lineText(int line)
{
    return QStringLiteral("%1번째 줄").arg(line);
}

QString luaTypeText(int type)
{
    switch (type) {
    case LUA_TNIL:
        return QStringLiteral("값이 없음(nil)");
    case LUA_TBOOLEAN:
        return QStringLiteral("참/거짓 값");
    case LUA_TNUMBER:
        return QStringLiteral("숫자");
    case LUA_TSTRING:
        return QStringLiteral("글자");
    case LUA_TTABLE:
        return QStringLiteral("표");
    case LUA_TFUNCTION:
        return QStringLiteral("함수");
    default:
        return QStringLiteral("목록이 아닌 값");
    }
}

// Which entry of a list: its index for a list written { "a", "b" }, else its place in the
// traversal.
struct EntryKey {
    int ordinal = 0;
    bool numeric = false;
    lua_Number number = 0;
};

QString entryText(const EntryKey &key)
{
    const bool wholeIndex =
        key.numeric && key.number >= 1 && key.number <= 1e9 && std::floor(key.number) == key.number;
    return QStringLiteral("%1번째 항목").arg(wholeIndex ? qint64(key.number) : key.ordinal);
}

// What the file's encoding line should say instead, judged from bytes that did not decode.
QString encodingHint(const QByteArray &bytes)
{
    if (isValidUtf8(bytes))
        return QStringLiteral("파일이 UTF-8로 저장되어 있다면 encoding = \"UTF-8\"로 바꾸세요.");
    const TextDecoder korean("CP949");
    if (korean.isValid()) {
        if (decodeText(korean, bytes.constData(), size_t(bytes.size())).valid)
            return QStringLiteral(
                "파일이 CP949(EUC-KR)로 저장되어 있다면 encoding = \"CP949\"로 바꾸세요.");
    }
    return QStringLiteral("파일을 저장한 인코딩을 encoding에 적으세요. 예: encoding = \"CP949\"");
}

// Similarity of two names for "did you mean": at most two letters apart, case aside.
int editDistance(const QByteArray &a, const QByteArray &b, int bound)
{
    if (std::abs(a.size() - b.size()) > bound)
        return bound + 1;
    QList<int> previous(b.size() + 1);
    QList<int> current(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int change =
                QChar::toLower(uchar(a[i - 1])) == QChar::toLower(uchar(b[j - 1])) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// ---- Reading the file ----

// Only a plain file of bounded size is read: a pipe or a device of that name would block the
// start, and a large file could be one crafted to make the parser crawl.
bool readSource(const QString &path, QByteArray &source, QString &why)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists()) {
        why = QStringLiteral("파일이 없습니다. 찾아본 곳: %1").arg(shown);
        return false;
    }
    if (!info.isFile()) {
        why = QStringLiteral("보통 파일이 아닙니다: %1").arg(shown);
        return false;
    }
    const QString tooLarge =
        QStringLiteral("파일이 너무 큽니다: %1 (일정 파일은 %2 KB까지 읽습니다).")
            .arg(shown)
            .arg(kSequenceFileLimit / 1024);
    if (info.size() > kSequenceFileLimit) {
        why = tooLarge;
        return false;
    }
    QFile file(path);
    QString problem;
    if (!openPlainFile(file, &problem)) {
        why = QStringLiteral("파일을 읽을 수 없습니다: %1 (%2)").arg(shown, problem);
        return false;
    }
    source = file.read(kSequenceFileLimit + 1);
    if (source.size() > kSequenceFileLimit) {
        why = tooLarge;
        return false;
    }
    return true;
}

// Lua 5.1 cannot check precompiled chunks well enough to run untrusted ones safely, so only
// source text is accepted. As the file loader does, an optional first line starting with '#'
// is skipped (its line break stays, so line numbers hold), then the escape byte marks a binary
// chunk. Notepad's UTF-8 mark is dropped; a file saved as UTF-16 cannot be Lua at all.
bool prepareSource(QByteArray &source, QString &why)
{
    if (source.startsWith("\xEF\xBB\xBF"))
        source.remove(0, 3);
    if (source.startsWith("\xFF\xFE") || source.startsWith("\xFE\xFF")) {
        why = QStringLiteral("파일이 UTF-16(유니코드)으로 저장되어 있습니다.\n"
                             "메모장의 '다른 이름으로 저장'에서 인코딩을 UTF-8로 골라 저장하세요.");
        return false;
    }
    qsizetype start = 0;
    if (source.startsWith('#')) {
        const qsizetype lineEnd = source.indexOf('\n');
        source.remove(0, lineEnd < 0 ? source.size() : lineEnd);
        start = source.isEmpty() ? 0 : 1;
    }
    if (source.mid(start).startsWith(LUA_SIGNATURE[0])) {
        why = QStringLiteral("컴파일된 Lua 파일은 읽지 않습니다. 글자로 된 Lua 파일을 쓰세요.");
        return false;
    }
    return true;
}

// A Lua error "Sequence.lua:12: message" as the line and the message, with a hint for the
// mistakes people make when they edit the file by hand.
QString luaErrorReason(const QByteArray &raw, bool running)
{
    static const QRegularExpression located(QStringLiteral("^Sequence\\.lua:(\\d+): (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression nearToken(QStringLiteral("near '(.*)'$"));
    static const QRegularExpression opened(QStringLiteral("to close '(.+)' at line (\\d+)"));
    QString message = messageText(raw);
    int line = 0;
    const QRegularExpressionMatch match = located.match(message);
    if (match.hasMatch()) {
        line = match.captured(1).toInt();
        message = match.captured(2);
    }

    if (message.contains(QLatin1String(kRunsTooLong))) {
        const QString endless = QStringLiteral("실행이 끝나지 않습니다. 끝나지 않는 "
                                               "반복(while, for)이 있는지 확인하세요.");
        return line > 0 ? QStringLiteral("%1: %2").arg(lineText(line), endless) : endless;
    }

    QStringList reason;
    const QString where = line > 0 ? lineText(line) : QStringLiteral("파일");
    reason << (running ? QStringLiteral("%1을 실행하다 오류가 났습니다.")
                       : QStringLiteral("%1에 문법 오류가 있습니다."))
                  .arg(where);
    // The mistakes of hand editing, said in the player's words; Lua's own words follow.
    if (message.contains(QLatin1String("attempt to call"))) {
        reason << QStringLiteral("이 파일에서는 print 같은 함수를 쓸 수 없습니다. 값과 표만 "
                                 "적으세요.");
    } else if (message.contains(QLatin1String("unfinished string"))) {
        reason << QStringLiteral("따옴표(\")로 연 글자가 같은 줄에서 닫히지 않았습니다.");
    } else if (message.contains(QLatin1String("expected"))) {
        QString token = nearToken.match(message).captured(1);
        if (token == QLatin1String("<eof>"))
            token = QStringLiteral("파일 끝");
        else if (!token.startsWith(QLatin1Char('"')) && !token.startsWith(QLatin1Char('\'')))
            token = QStringLiteral("'%1'").arg(token);
        QString hint =
            token.isEmpty()
                ? QStringLiteral("이 줄이나 바로 앞 줄 끝에 쉼표(,)가 빠졌는지 "
                                 "확인하세요.")
                : QStringLiteral("%1 바로 앞에 쉼표(,)가 빠졌는지 확인하세요.").arg(token);
        const QRegularExpressionMatch open = opened.match(message);
        if (open.hasMatch())
            hint += QStringLiteral(" %1번째 줄에서 연 괄호 '%2'가 닫히지 않았을 수도 있습니다.")
                        .arg(open.captured(2), open.captured(1));
        reason << hint;
    }
    reason << QStringLiteral("(Lua: %1)").arg(message);
    return reason.join(QLatin1Char('\n'));
}

int clampToInt(lua_Number value)
{
    if (std::isnan(value))
        return 0;
    if (value >= lua_Number(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= lua_Number(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value); // truncates toward zero, as Lua's own integer conversion does here
}

// The bytes of a value as Lua renders it, cut at the first zero byte.
QByteArray cutAtZero(const char *bytes, size_t length)
{
    if (!bytes)
        return QByteArray();
    const void *zero = std::memchr(bytes, '\0', length);
    const size_t cut = zero ? size_t(static_cast<const char *>(zero) - bytes) : length;
    return QByteArray(bytes, qsizetype(cut));
}

// The protected readers below run inside lua_cpcall, where a Lua error unwinds with longjmp:
// their own frames hold only plain values across Lua calls, and every Qt object is made and
// dropped in a helper that has returned before the next Lua call. What a reader found wrong it
// leaves in its read record, which lives outside the protected call.

struct EncodingRead {
    TextDecoder decoder;
    int type = LUA_TNIL;
    QByteArray name;
};

void lookUpDecoder(EncodingRead &read, int type, const char *name)
{
    read.type = type;
    if (!name)
        return;
    read.name = name;
    read.decoder = TextDecoder(name);
}

int readEncodingProtected(lua_State *state)
{
    auto *read = static_cast<EncodingRead *>(lua_touserdata(state, 1));
    lua_getfield(state, LUA_GLOBALSINDEX, "encoding");
    lookUpDecoder(*read, lua_type(state, -1), lua_tostring(state, -1));
    return 0;
}

// What went wrong with one entry, and the bytes to find its line by.
struct EntryProblem {
    QString text;
    QByteArray bytes;
    bool badEncoding = false;
};

struct StringListRead {
    StringListRead(const char *key, const TextDecoder *decoder, QStringList *list)
        : key(key), decoder(decoder), list(list)
    {
    }
    const char *key;
    const TextDecoder *decoder;
    QStringList *list;
    qint64 budget = kListByteLimit;
    int type = LUA_TNIL; // of the global
    EntryProblem problem;
};

enum class Append { Ok, TooLarge, BadText };

Append appendText(StringListRead &read, const EntryKey &key, const char *bytes, size_t length)
{
    read.budget -= qint64(length) + kElementOverhead;
    if (read.budget < 0) {
        read.problem.text = QStringLiteral("%1: 목록이 너무 큽니다.").arg(QLatin1String(read.key));
        return Append::TooLarge;
    }
    const QByteArray cut = cutAtZero(bytes, length);
    const DecodedText decoded = decodeText(*read.decoder, cut.constData(), size_t(cut.size()));
    if (!decoded.valid) {
        read.problem = {QStringLiteral("%1의 %2").arg(QLatin1String(read.key), entryText(key)), cut,
                        true};
        return Append::BadText;
    }
    read.list->append(decoded.text);
    return Append::Ok;
}

void takeKey(EntryKey &key, int type, lua_Number number)
{
    ++key.ordinal;
    key.numeric = type == LUA_TNUMBER;
    key.number = number;
}

int readStringListProtected(lua_State *state)
{
    auto *read = static_cast<StringListRead *>(lua_touserdata(state, 1));
    lua_pushstring(state, read->key);
    lua_rawget(state, LUA_GLOBALSINDEX);
    read->type = lua_type(state, -1);
    if (!lua_istable(state, -1))
        return 0;
    const int table = lua_gettop(state);
    EntryKey key;
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        // Only a number key is converted, and only lua_tonumber: next() needs the key unchanged.
        takeKey(key, lua_type(state, -2),
                lua_type(state, -2) == LUA_TNUMBER ? lua_tonumber(state, -2) : 0);
        size_t length = 0;
        // Converting a number rewrites only the value slot, never the key next() needs.
        const char *bytes = lua_tolstring(state, -1, &length);
        if (appendText(*read, key, bytes, length) != Append::Ok)
            return luaL_error(state, "the list cannot be read");
        lua_pop(state, 1);
    }
    return 0;
}

struct ArbeitRead {
    ArbeitRead(const TextDecoder *decoder, QList<ArbeitEntry> *list) : decoder(decoder), list(list)
    {
    }
    const TextDecoder *decoder;
    QList<ArbeitEntry> *list;
    qint64 budget = kListByteLimit;
    int type = LUA_TNIL; // of the global
    EntryKey key;        // of the job being read
    ArbeitEntry job;
    EntryProblem problem;
};

QString jobText(const ArbeitRead &read)
{
    const QString entry = QStringLiteral("arbeitSequence의 %1").arg(entryText(read.key));
    return read.job.name.isEmpty() ? entry : QStringLiteral("%1(%2)").arg(entry, read.job.name);
}

void nextJob(ArbeitRead &read, int keyType, lua_Number key)
{
    takeKey(read.key, keyType, key);
    read.job = ArbeitEntry(); // no name of the previous job in what this one reports
}

void refuseNonTable(ArbeitRead &read, int type)
{
    read.problem.text =
        QStringLiteral("%1: 표가 아니라 %2입니다.\n일자리는 { n = \"빵집\", s = \"09:00\", "
                       "e = \"15:00\" }처럼 적으세요.")
            .arg(jobText(read), luaTypeText(type));
}

bool startJob(ArbeitRead &read, const char *name, size_t length)
{
    read.budget -= qint64(length) + kElementOverhead;
    if (read.budget < 0) {
        read.problem.text = QStringLiteral("arbeitSequence: 목록이 너무 큽니다.");
        return false;
    }
    const QByteArray cut = cutAtZero(name, length);
    const DecodedText decoded = decodeText(*read.decoder, cut.constData(), size_t(cut.size()));
    if (!decoded.valid) {
        read.problem = {QStringLiteral("%1의 이름(n)").arg(jobText(read)), cut, true};
        return false;
    }
    read.job.name = decoded.text;
    return true;
}

// A time field: a number as it always was, or a Velde time "HH:MM" as players write it.
bool takeTime(ArbeitRead &read, char field, int type, const char *text, size_t length, bool numeric,
              lua_Number number)
{
    int &target = field == 's' ? read.job.start : read.job.end;
    if (type == LUA_TSTRING) {
        const QByteArray bytes(text, qsizetype(length));
        if (const std::optional<int> seconds = veldeTimeSeconds(bytes)) {
            target = *seconds;
            return true;
        }
        if (!numeric) {
            const QString fieldName =
                field == 's' ? QStringLiteral("시작(s)") : QStringLiteral("끝(e)");
            read.problem = {QStringLiteral("%1의 %2 = \"%3\": 시간으로 읽을 수 없습니다.\n"
                                           "벨데 시각 \"HH:MM\"(00:00~23:59)이나 벨데 하루의 "
                                           "현실 초(0~2159)로 적으세요. 예: s = \"09:00\"")
                                .arg(jobText(read), fieldName, messageText(bytes)),
                            bytes};
            return false;
        }
    }
    target = clampToInt(number);
    return true;
}

void finishJob(ArbeitRead &read)
{
    read.list->append(read.job);
}

int readArbeitListProtected(lua_State *state)
{
    auto *read = static_cast<ArbeitRead *>(lua_touserdata(state, 1));
    lua_pushstring(state, "arbeitSequence");
    lua_rawget(state, LUA_GLOBALSINDEX);
    read->type = lua_type(state, -1);
    if (!lua_istable(state, -1))
        return 0;
    const int table = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        const int element = lua_gettop(state);
        nextJob(*read, lua_type(state, -2),
                lua_type(state, -2) == LUA_TNUMBER ? lua_tonumber(state, -2) : 0);
        if (!lua_istable(state, element)) {
            refuseNonTable(*read, lua_type(state, element));
            return luaL_error(state, "a job is not a table");
        }
        // A metamethod may raise here.
        lua_getfield(state, element, "n");
        size_t length = 0;
        const char *name = lua_tolstring(state, -1, &length); // stays on the stack
        if (!startJob(*read, name, length))
            return luaL_error(state, "a job cannot be read");
        for (const char field : {'s', 'e'}) {
            const char key[2] = {field, '\0'};
            lua_getfield(state, element, key);
            const int type = lua_type(state, -1);
            size_t textLength = 0;
            const char *text =
                type == LUA_TSTRING ? lua_tolstring(state, -1, &textLength) : nullptr;
            if (!takeTime(*read, field, type, text, textLength, lua_isnumber(state, -1) != 0,
                          lua_tonumber(state, -1)))
                return luaL_error(state, "a job time cannot be read");
        }
        finishJob(*read);
        lua_settop(state, element - 1); // leaves the key for next()
    }
    return 0;
}

struct NameSearch {
    explicit NameSearch(const char *wanted) : wanted(wanted) {}
    QByteArray wanted;
    QByteArray best;
    int bestDistance = 3;
    int visited = 0;
};

bool considerName(NameSearch &search, const char *name, size_t length)
{
    const QByteArray candidate(name, qsizetype(length));
    if (candidate != search.wanted) {
        const int distance = editDistance(candidate, search.wanted, 2);
        if (distance < search.bestDistance) {
            search.bestDistance = distance;
            search.best = candidate;
        }
    }
    return ++search.visited < kGlobalsToCompare;
}

int findSimilarGlobalProtected(lua_State *state)
{
    auto *search = static_cast<NameSearch *>(lua_touserdata(state, 1));
    lua_pushnil(state);
    while (lua_next(state, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING) {
            size_t length = 0;
            const char *name = lua_tolstring(state, -2, &length); // already a string: unchanged
            if (!considerName(*search, name, length))
                return 0;
        }
        lua_pop(state, 1);
    }
    return 0;
}

bool runProtected(lua_State *state, lua_CFunction reader, void *read, QByteArray *error = nullptr)
{
    const int top = lua_gettop(state);
    const bool ok = lua_cpcall(state, reader, read) == 0;
    if (!ok && error) {
        size_t length = 0;
        const char *message = lua_tolstring(state, -1, &length);
        *error = message ? QByteArray(message, qsizetype(length)) : QByteArray();
    }
    lua_settop(state, top);
    return ok;
}

// Where an entry's text is in the file, and which encoding it looks like instead.
QString encodingProblem(const EntryProblem &problem, const TextDecoder &decoder,
                        const QByteArray &declared, const QByteArray &source)
{
    int line = lineOfText(source, problem.bytes);
    if (line == 0)
        line = firstLineNotIn(decoder, source);
    const QString where =
        line > 0 ? QStringLiteral("%1(%2)").arg(lineText(line), problem.text) : problem.text;
    return QStringLiteral("%1의 글자가 encoding = \"%2\"에 맞지 않습니다.\n%3")
        .arg(where, messageText(declared), encodingHint(problem.bytes));
}

struct ListSlot {
    const char *key;
    QStringList *list = nullptr;
    int type = LUA_TNIL;
    bool empty = true;
};

QString missingListReason(lua_State *state, const ListSlot &slot)
{
    const QString key = QLatin1String(slot.key);
    if (slot.type == LUA_TNIL) {
        NameSearch search(slot.key);
        runProtected(state, findSimilarGlobalProtected, &search);
        QString reason = QStringLiteral("%1 목록이 없습니다.").arg(key);
        if (!search.best.isEmpty())
            reason += QStringLiteral("\n비슷한 이름이 있습니다: %1. 철자를 확인하세요.")
                          .arg(messageText(search.best));
        return reason;
    }
    if (slot.type != LUA_TTABLE)
        return QStringLiteral("%1: 목록(표)이 아니라 %2입니다. 예: %1 = { \"첫째\", \"둘째\" }")
            .arg(key, luaTypeText(slot.type));
    return QStringLiteral("%1: 목록이 비어 있습니다. 항목이 하나 이상 있어야 합니다.").arg(key);
}

SequenceFailure loadSource(QByteArray source, ScheduleTables &tables, QString &why)
{
    StateBudget budget;
    budget.clock.start();
    StateHolder holder{lua_newstate(boundedAlloc, &budget)};
    lua_State *state = holder.state;
    if (!state) {
        why = QStringLiteral("메모리가 모자라 파일을 읽을 수 없습니다.");
        return SequenceFailure::FileInvalid;
    }
    lua_sethook(state, budgetHook, LUA_MASKCOUNT, kHookInterval);

    if (source.size() > kSequenceFileLimit) {
        why = QStringLiteral("파일이 너무 큽니다 (일정 파일은 %1 KB까지 읽습니다).")
                  .arg(kSequenceFileLimit / 1024);
        return SequenceFailure::FileInvalid;
    }
    if (!prepareSource(source, why))
        return SequenceFailure::FileInvalid;
    const int loaded =
        luaL_loadbuffer(state, source.constData(), size_t(source.size()), "=Sequence.lua");
    if (loaded == LUA_ERRMEM) {
        why = QStringLiteral("파일을 읽는 데 메모리가 너무 많이 듭니다.");
        return SequenceFailure::FileInvalid;
    }
    if (loaded != 0) {
        why = luaErrorReason(lua_tostring(state, -1), false);
        return SequenceFailure::FileInvalid;
    }
    const int ran = lua_pcall(state, 0, 0, 0);
    if (ran == LUA_ERRMEM) {
        why = QStringLiteral("파일을 실행하는 데 메모리가 너무 많이 듭니다 (%1 MB까지 씁니다).")
                  .arg(kMemoryLimit / (1024 * 1024));
        return SequenceFailure::FileInvalid;
    }
    if (ran != 0) {
        why = luaErrorReason(lua_isstring(state, -1) ? lua_tostring(state, -1) : "", true);
        return SequenceFailure::FileInvalid;
    }

    EncodingRead encoding;
    if (!runProtected(state, readEncodingProtected, &encoding)) {
        why = QStringLiteral("encoding을 읽을 수 없습니다.");
        return SequenceFailure::FileInvalid;
    }
    if (!encoding.decoder.isValid()) {
        if (encoding.type == LUA_TNIL)
            why = QStringLiteral("encoding이 없습니다. 파일 첫머리에 encoding = \"UTF-8\"처럼 "
                                 "파일을 저장한 인코딩을 적으세요.");
        else if (encoding.name.isNull())
            why = QStringLiteral("encoding이 글자가 아니라 %1입니다. 예: encoding = \"UTF-8\"")
                      .arg(luaTypeText(encoding.type));
        else
            why = QStringLiteral("encoding = \"%1\"은 알 수 없는 인코딩입니다.\n파일을 저장한 "
                                 "인코딩을 적으세요. 예: \"UTF-8\", \"CP949\", \"EUC-KR\"")
                      .arg(messageText(encoding.name));
        return SequenceFailure::NoEncoding;
    }
    const TextDecoder &decoder = encoding.decoder;
    // Korean saved as UTF-8 is never valid in the Korean code page's multi-byte form, and
    // the other way round: a UTF-8 file that says otherwise is a file with the wrong line.
    if (!isUtf8Name(encoding.name) && !isAscii(source) && isValidUtf8(source)) {
        why = QStringLiteral("%1의 글자가 encoding = \"%2\"에 맞지 않습니다.\n파일이 UTF-8로 "
                             "저장되어 있습니다. encoding = \"UTF-8\"로 바꾸세요.")
                  .arg(lineText(firstNonAsciiLine(source)), messageText(encoding.name));
        return SequenceFailure::NoEncoding;
    }

    ListSlot lists[] = {
        {"tivraSequence", &tables.tivraSequence},
        {"moongateSequence", &tables.moongateSequence},
        {"arbeitSequence"},
        {"weekdayEffectsName", &tables.weekdayEffectsName},
        {"weekdayEffectsContent", &tables.weekdayEffectsContent},
        {"weekdayEffectsAdvance", &tables.weekdayEffectsAdvance},
        {"dorrikSequence", &tables.dorrikSequence},
    };
    for (ListSlot &slot : lists) {
        QByteArray error;
        EntryProblem problem;
        bool ok = false;
        if (slot.list) {
            StringListRead read{slot.key, &decoder, slot.list};
            ok = runProtected(state, readStringListProtected, &read, &error);
            slot.type = read.type;
            slot.empty = slot.list->isEmpty();
            problem = read.problem;
        } else {
            ArbeitRead read{&decoder, &tables.arbeitSequence};
            ok = runProtected(state, readArbeitListProtected, &read, &error);
            slot.type = read.type;
            slot.empty = tables.arbeitSequence.isEmpty();
            problem = read.problem;
            if (!ok && problem.text.isEmpty())
                problem.text = QStringLiteral("%1을 읽다가 오류가 났습니다: %2")
                                   .arg(jobText(read), messageText(error));
        }
        if (ok)
            continue;
        if (problem.badEncoding) {
            why = encodingProblem(problem, decoder, encoding.name, source);
            return SequenceFailure::NoEncoding;
        }
        const int line = problem.bytes.isNull() ? 0 : lineOfText(source, problem.bytes);
        why = line > 0 ? QStringLiteral("%1: %2").arg(lineText(line), problem.text)
              : problem.text.isEmpty()
                  ? QStringLiteral("%1을 읽을 수 없습니다.").arg(QLatin1String(slot.key))
                  : problem.text;
        return SequenceFailure::FileInvalid;
    }

    QStringList missing;
    for (const ListSlot &slot : lists) {
        if (slot.empty)
            missing.append(missingListReason(state, slot));
    }
    if (!missing.isEmpty()) {
        why = missing.join(QLatin1Char('\n'));
        return SequenceFailure::ContentMissing;
    }
    return SequenceFailure::None;
}

SequenceFailure finish(SequenceFailure failure, const QString &why, QString *reason)
{
    if (failure != SequenceFailure::None)
        qCWarning(lcSchedule).noquote() << "Sequence.lua refused:" << why;
    if (reason)
        *reason = why;
    return failure;
}

} // namespace

std::optional<int> veldeTimeSeconds(const QByteArray &text)
{
    if (text.size() != 5 || text[2] != ':')
        return std::nullopt;
    for (const int i : {0, 1, 3, 4}) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    const int minute = hours * 60 + minutes;
    return (3 * minute + 1) / 2; // ceil(3m / 2): minute 1 begins at second 2, not 1.5
}

bool readStringList(lua_State *state, const char *key, const TextDecoder &decoder,
                    QStringList &list, QString *problem)
{
    StringListRead read{key, &decoder, &list};
    const bool ok = runProtected(state, readStringListProtected, &read);
    if (problem)
        *problem = read.problem.text;
    return ok;
}

bool readArbeitList(lua_State *state, const TextDecoder &decoder, QList<ArbeitEntry> &list,
                    QString *problem)
{
    ArbeitRead read{&decoder, &list};
    const bool ok = runProtected(state, readArbeitListProtected, &read);
    if (problem)
        *problem = read.problem.text.isEmpty() && !ok ? jobText(read) : read.problem.text;
    return ok;
}

SequenceFailure loadSequenceFile(const QString &path, ScheduleTables &tables, QString *reason)
{
    QByteArray source;
    QString why;
    if (!readSource(path, source, why))
        return finish(SequenceFailure::FileInvalid, why, reason);
    return finish(loadSource(std::move(source), tables, why), why, reason);
}

SequenceFailure loadSequenceSource(QByteArray source, ScheduleTables &tables, QString *reason)
{
    QString why;
    return finish(loadSource(std::move(source), tables, why), why, reason);
}

QString sequenceFailureText(SequenceFailure failure)
{
    switch (failure) {
    case SequenceFailure::None:
        break;
    case SequenceFailure::FileInvalid:
        return QStringLiteral("설정파일[Sequence.lua]이 잘못 되었습니다.\n"
                              "프로그램을 실행 할 수 없습니다.");
    case SequenceFailure::NoEncoding:
        return QStringLiteral(
            "설정파일[Sequence.lua]에서 encoding를 찾을 수 없거나 올바르지 않습니다.");
    case SequenceFailure::ContentMissing:
        return QStringLiteral("설정파일[Sequence.lua]의 내용이 누락 되었습니다.\n"
                              "프로그램을 실행 할 수 없습니다.");
    }
    return QString();
}
