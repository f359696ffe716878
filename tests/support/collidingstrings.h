#pragma once

#include <QByteArray>

// A schedule file of exactly `size` bytes whose moongate list holds as many distinct strings
// as fit, all with the same Lua 5.1 string hash: for a string of 32 to 63 bytes the hash reads
// only every other byte from the end, so strings that differ only in the bytes it skips share
// one chain of the string table, and interning each one walks all the others.
inline QByteArray collidingScheduleSource(qsizetype size)
{
    QByteArray source = "encoding = \"UTF-8\"\nmoongateSequence = {\n";
    const QByteArray tail = "}\n";
    constexpr int kLength = 32; // hashed: bytes 1, 3, ..., 31; skipped: 0, 2, ..., 30
    for (quint64 i = 0;; ++i) {
        QByteArray text(kLength, 'a');
        quint64 rest = i;
        for (int skipped = 0; skipped < kLength; skipped += 2) {
            text[skipped] = char('a' + rest % 26);
            rest /= 26;
        }
        const QByteArray entry = '"' + text + "\",\n";
        if (source.size() + entry.size() + tail.size() > size)
            break;
        source += entry;
    }
    source += tail;
    // Padding in a comment brings the file to the size asked for.
    const qsizetype room = size - source.size();
    if (room >= 3)
        source += "--" + QByteArray(room - 3, 'x') + '\n';
    return source;
}
