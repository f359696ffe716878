#pragma once

#include "data/textdecoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What the player is told when the schedule file is refused: the line, the list, the entry and
// the field, in Korean, with a hint for the mistakes people make when they edit it by hand.

enum class SequenceFailure { None, FileInvalid, NoEncoding, ContentMissing };

// The message the player sees for a failure; empty for None.
QString sequenceFailureText(SequenceFailure failure);

// Bytes in the file's declared encoding, decoded, and whether they really were that encoding.
struct DecodedText {
    QString text;
    bool valid = true;
};
DecodedText decodeText(const TextDecoder &decoder, const char *bytes, size_t length);

bool isValidUtf8(QByteArrayView bytes);
bool isAscii(QByteArrayView bytes);
bool isUtf8Name(const QByteArray &name);

// A Lua message quotes the file's own bytes ("near '은빛'"): shown as UTF-8 when they are, else
// as the Korean code page the other files are saved in.
QString messageText(const QByteArray &bytes);

// The line of the file where a text stands, as written between quotes; 0 when the file writes
// it another way (escapes, or a text built by the chunk).
int lineOfText(const QByteArray &source, const QByteArray &text);
int firstNonAsciiLine(const QByteArray &source);
// "12번째 줄"
QString lineText(int line);
// A Lua type in the player's words.
QString luaTypeText(int type);

// Which entry of a list: its index for a list written { "a", "b" }, else its place in the
// traversal.
struct EntryKey {
    int ordinal = 0;
    bool numeric = false;
    double number = 0;
};
QString entryText(const EntryKey &key);

// What went wrong with one entry, and the bytes to find its line by.
struct EntryProblem {
    QString text;
    QByteArray bytes;
    bool badEncoding = false;
};

// A Lua error "Sequence.lua:12: message" as the line and the message, with a hint.
QString luaErrorReason(const QByteArray &raw, bool running);

// Why `encoding` is of no use: absent (type nil), not a text (`name` null) or unknown.
QString unknownEncodingReason(int type, const QByteArray &name);
// A UTF-8 file whose encoding line names another encoding.
QString utf8FileReason(const QByteArray &source, const QByteArray &declared);
// Where an entry's text is in the file, and which encoding it looks like instead.
QString encodingProblem(const EntryProblem &problem, const TextDecoder &decoder,
                        const QByteArray &declared, const QByteArray &source);
// An entry that could not be read, at its line when it can be found.
QString entryProblemReason(const EntryProblem &problem, const QByteArray &source, const char *key);
// A list that is absent (type nil, with a similar name found among the globals, or none), not
// a table, or empty.
QString missingListReason(const char *key, int type, const QByteArray &similarName);
