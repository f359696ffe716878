#include "data/sequenceloader.h"

#include "data/logging.h"
#include "data/luastate.h"
#include "data/plainfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <lua.hpp>

// The data file is something a player may download from anywhere, so the chunk runs on a
// budget (data/luastate.h) and whatever is refused is refused with a reason the player can act
// on (data/sequencereasons.h).
namespace
{

// ---- Reading the file ----

// Only a plain file of bounded size is read: a pipe or a device of that name would block the
// start, and a large file could be one crafted to make the parser crawl.
bool readSource(const QString &path, QByteArray &source, QString &why)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists()) {
        why = QCoreApplication::translate("SequenceFile", "파일이 없습니다. 찾아본 곳: %1")
                  .arg(shown);
        return false;
    }
    if (!info.isFile()) {
        why = QCoreApplication::translate("SequenceFile", "보통 파일이 아닙니다: %1").arg(shown);
        return false;
    }
    const QString tooLarge =
        QCoreApplication::translate("SequenceFile",
                                    "파일이 너무 큽니다: %1 (일정 파일은 %2 KB까지 읽습니다).")
            .arg(shown)
            .arg(kSequenceFileLimit / 1024);
    if (info.size() > kSequenceFileLimit) {
        why = tooLarge;
        return false;
    }
    QFile file(path);
    QString problem;
    if (!openPlainFile(file, &problem)) {
        why = QCoreApplication::translate("SequenceFile", "파일을 읽을 수 없습니다: %1 (%2)")
                  .arg(shown, problem);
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
        why = QCoreApplication::translate(
            "SequenceFile", "파일이 UTF-16(유니코드)으로 저장되어 있습니다.\n"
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
        why = QCoreApplication::translate(
            "SequenceFile", "컴파일된 Lua 파일은 읽지 않습니다. 글자로 된 Lua 파일을 쓰세요.");
        return false;
    }
    return true;
}

// The steps of a load, each a refusal with its reason or the way on.
struct Refusal {
    SequenceFailure failure = SequenceFailure::None;
    QString reason;
    explicit operator bool() const { return failure != SequenceFailure::None; }
};

Refusal invalid(const QString &why)
{
    return {SequenceFailure::FileInvalid, why};
}

// Loads and runs the chunk.
Refusal runChunk(lua_State *state, QByteArray &source)
{
    if (source.size() > kSequenceFileLimit)
        return invalid(QCoreApplication::translate(
                           "SequenceFile", "파일이 너무 큽니다 (일정 파일은 %1 KB까지 읽습니다).")
                           .arg(kSequenceFileLimit / 1024));
    QString why;
    if (!prepareSource(source, why))
        return invalid(why);
    const int loaded =
        luaL_loadbuffer(state, source.constData(), size_t(source.size()), "=Sequence.lua");
    if (loaded == LUA_ERRMEM)
        return invalid(QCoreApplication::translate("SequenceFile",
                                                   "파일을 읽는 데 메모리가 너무 많이 듭니다."));
    if (loaded != 0)
        return invalid(luaErrorReason(lua_tostring(state, -1), false));
    const int ran = lua_pcall(state, 0, 0, 0);
    if (ran == LUA_ERRMEM)
        return invalid(
            QCoreApplication::translate(
                "SequenceFile", "파일을 실행하는 데 메모리가 너무 많이 듭니다 (%1 MB까지 씁니다).")
                .arg(BoundedLuaState::kMemoryLimit / (1024 * 1024)));
    if (ran != 0)
        return invalid(
            luaErrorReason(lua_isstring(state, -1) ? lua_tostring(state, -1) : "", true));
    return {};
}

Refusal readEncodingOf(lua_State *state, const QByteArray &source, EncodingRead &encoding)
{
    if (!readEncoding(state, encoding))
        return invalid(QCoreApplication::translate("SequenceFile", "encoding을 읽을 수 없습니다."));
    if (!encoding.decoder.isValid())
        return {SequenceFailure::NoEncoding, unknownEncodingReason(encoding.type, encoding.name)};
    // Korean saved as UTF-8 is never valid in the Korean code page's multi-byte form, and
    // the other way round: a UTF-8 file that says otherwise is a file with the wrong line.
    if (!isUtf8Name(encoding.name) && !isAscii(source) && isValidUtf8(source))
        return {SequenceFailure::NoEncoding, utf8FileReason(source, encoding.name)};
    return {};
}

// The seven lists in the file's order of reading: the first entry that cannot be read stops
// the reading; then every list that came out empty is named.
Refusal readLists(lua_State *state, const QByteArray &source, const EncodingRead &encoding,
                  ScheduleTables &tables)
{
    struct Slot {
        const char *key;
        QStringList *list = nullptr; // none for the jobs
        int type = LUA_TNIL;
        bool empty = true;
    };
    Slot lists[] = {
        {"tivraSequence", &tables.tivraSequence},
        {"moongateSequence", &tables.moongateSequence},
        {"arbeitSequence"},
        {"weekdayEffectsName", &tables.weekdayEffectsName},
        {"weekdayEffectsContent", &tables.weekdayEffectsContent},
        {"weekdayEffectsAdvance", &tables.weekdayEffectsAdvance},
        {"dorrikSequence", &tables.dorrikSequence},
    };
    for (Slot &slot : lists) {
        const ListRead read = slot.list
                                  ? readListOf(state, slot.key, encoding.decoder, *slot.list)
                                  : readJobsOf(state, encoding.decoder, tables.arbeitSequence);
        slot.type = read.type;
        slot.empty = slot.list ? slot.list->isEmpty() : tables.arbeitSequence.isEmpty();
        if (read.ok)
            continue;
        if (read.problem.badEncoding)
            return {SequenceFailure::NoEncoding,
                    encodingProblem(read.problem, encoding.decoder, encoding.name, source)};
        return invalid(entryProblemReason(read.problem, source, slot.key));
    }

    QStringList missing;
    for (const Slot &slot : lists) {
        if (slot.empty)
            missing.append(missingListReason(
                slot.key, slot.type,
                slot.type == LUA_TNIL ? similarGlobalName(state, slot.key) : QByteArray()));
    }
    if (!missing.isEmpty())
        return {SequenceFailure::ContentMissing, missing.join(QLatin1Char('\n'))};
    return {};
}

SequenceLoad load(QByteArray source)
{
    SequenceLoad result;
    const auto refuse = [&result](Refusal refusal) {
        result.failure = refusal.failure;
        result.reason = refusal.reason;
        // A file that failed half-way leaves nothing a reader could trust.
        result.tables = ScheduleTables();
        qCWarning(lcSchedule).noquote() << "Sequence.lua refused:" << result.reason;
        return result;
    };
    const BoundedLuaState bounded;
    lua_State *state = bounded.get();
    if (!state)
        return refuse(invalid(QCoreApplication::translate(
            "SequenceFile", "메모리가 모자라 파일을 읽을 수 없습니다.")));
    if (Refusal refusal = runChunk(state, source))
        return refuse(refusal);
    EncodingRead encoding;
    if (Refusal refusal = readEncodingOf(state, source, encoding))
        return refuse(refusal);
    if (Refusal refusal = readLists(state, source, encoding, result.tables))
        return refuse(refusal);
    return result;
}

} // namespace

SequenceLoad loadSequenceFile(const QString &path)
{
    QByteArray source;
    QString why;
    if (!readSource(path, source, why)) {
        qCWarning(lcSchedule).noquote() << "Sequence.lua refused:" << why;
        return {ScheduleTables(), SequenceFailure::FileInvalid, why};
    }
    return load(std::move(source));
}

SequenceLoad loadSequenceSource(QByteArray source)
{
    return load(std::move(source));
}
