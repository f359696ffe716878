/*
 * Chooses where notices are heard and prepares the chime's sound data. makeNoticeOutput() and
 * noticeOutputInstalled() prefer a factory set by tests, read under a mutex since the sound's
 * thread and the window's both reach it, over the platform's back-end. chimeWav() loads the
 * built-in WAV and scales its 16-bit samples to a volume.
 */
#include "components/noticeoutput.h"

#include "data/logging.h"

#include <QFile>
#include <QMutex>
#include <QtEndian>

#include <algorithm>

// Each platform file defines its own.
std::unique_ptr<NoticeOutput> makePlatformNoticeOutput();
bool platformNoticeOutputInstalled();

namespace
{

using Factory = std::function<std::unique_ptr<NoticeOutput>()>;

// Read on the sound's thread, set by tests on the window's.
QMutex testingFactoryMutex;
Factory testingFactoryValue;

Factory testingFactory()
{
    // The copy is returned under the lock so the factory itself runs outside it.
    QMutexLocker locked(&testingFactoryMutex);
    return testingFactoryValue;
}

} // namespace

std::unique_ptr<NoticeOutput> makeNoticeOutput()
{
    if (const Factory make = testingFactory())
        return make();
    return makePlatformNoticeOutput();
}

bool noticeOutputInstalled()
{
    return testingFactory() || platformNoticeOutputInstalled();
}

void setNoticeOutputForTesting(Factory make)
{
    QMutexLocker locked(&testingFactoryMutex);
    testingFactoryValue = std::move(make);
}

QByteArray chimeWav(int volume)
{
    QFile file(QStringLiteral(":/chime.wav"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcNotices, "the chime is missing from the program");
        return {};
    }
    QByteArray wav = file.readAll();
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") {
        qCWarning(lcNotices, "the chime is no WAV file");
        return {};
    }
    volume = std::clamp(volume, 0, 100);
    if (volume == 100)
        return wav;
    // Walk the chunks to the samples; 16-bit PCM is all the chime ever is.
    qsizetype at = 12;
    // Each chunk has an 8-byte header of id and little-endian length; an odd length is followed by
    // one pad byte, hence the length & 1.
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 length = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "data") {
            // A length past the file's end is cut to it, and i + 1 < end leaves a trailing odd
            // byte alone.
            const qsizetype end = std::min<qsizetype>(wav.size(), body + qsizetype(length));
            char *samples = wav.data();
            for (qsizetype i = body; i + 1 < end; i += 2) {
                const qint16 value = qFromLittleEndian<qint16>(samples + i);
                // At volume 50 a sample of 1000 becomes 500 and -1001 becomes -500, as integer
                // division truncates toward zero.
                qToLittleEndian<qint16>(qint16(value * volume / 100), samples + i);
            }
            return wav;
        }
        at = body + qsizetype(length) + (length & 1);
    }
    qCWarning(lcNotices, "the chime has no samples");
    return {};
}
