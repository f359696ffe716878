// The web check's answer: its JSON body, its Date header and the version it names.
#include "components/httpinformation.h"
#include "fuzz/quiet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    const WebAnswer answer = parseWebAnswer(bytes, QStringLiteral("0.5.3.1"));
    if (!answer.valid && (answer.updated || !answer.notes.isEmpty()))
        std::abort();

    const QDateTime date = parseHttpDate(bytes);
    if (date.isValid() && date.timeSpec() != Qt::UTC)
        std::abort();

    // No version is newer than itself, and of two versions at most one is the newer.
    const QString text = QString::fromUtf8(bytes);
    if (isNewerVersion(text, text))
        std::abort();
    const int half = text.size() / 2;
    const QString a = text.left(half), b = text.mid(half);
    if (isNewerVersion(a, b) && isNewerVersion(b, a))
        std::abort();
    return 0;
}
