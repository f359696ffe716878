// The chime and the voice through Qt Multimedia and Qt TextToSpeech, everywhere but Windows: the
// module "orvanesound", which the program loads with the first notice to be heard
// (components/noticeoutput_module.cpp).
#include "components/noticeoutput.h"

#include <QAudio>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QLocale>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTextToSpeech>
#include <QTimer>
#include <QUrl>

namespace
{

// The program's own category for the notices, handed in when the module is loaded.
NoticeLogCategory lcNotices = nullptr;

// Long enough for the chime's first strike: the voice starts under its fading tail.
constexpr int kVoiceAfterChimeMs = 450;

class QtNoticeOutput : public NoticeOutput
{
  public:
    ~QtNoticeOutput() override
    {
        delete effect;
        delete speech;
    }

    void playChime(int volume) override
    {
        if (soundMissing)
            return;
        if (!effect) {
            if (QMediaDevices::defaultAudioOutput().isNull()) {
                soundMissing = true;
                qCDebug(lcNotices, "no audio device; notices come without the chime");
                return;
            }
            effect = new QSoundEffect;
            effect->setSource(QUrl(QStringLiteral("qrc:/chime.wav")));
        }
        effect->setVolume(float(QAudio::convertVolume(
            volume / 100.0, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale)));
        effect->play();
        chimedAt.start();
    }

    void speak(const QString &text, int volume) override
    {
        if (!voiceReady())
            return;
        speech->setVolume(volume / 100.0);
        const qint64 sinceChime = chimedAt.isValid() ? chimedAt.elapsed() : kVoiceAfterChimeMs;
        if (sinceChime >= kVoiceAfterChimeMs) {
            speech->say(text);
            return;
        }
        QPointer<QTextToSpeech> voice = speech;
        QTimer::singleShot(int(kVoiceAfterChimeMs - sinceChime), speech, [voice, text] {
            if (voice)
                voice->say(text);
        });
    }

  private:
    // Made on first use, in a Korean voice where the system has one.
    bool voiceReady()
    {
        if (speech)
            return speech->state() != QTextToSpeech::Error;
        if (voiceMissing)
            return false;
        if (QTextToSpeech::availableEngines().isEmpty()) {
            voiceMissing = true;
            qCDebug(lcNotices, "no speech engine on this system; notices are not read aloud");
            return false;
        }
        speech = new QTextToSpeech;
        for (const QLocale &locale : speech->availableLocales()) {
            if (locale.language() == QLocale::Korean) {
                speech->setLocale(locale);
                break;
            }
        }
        return speech->state() != QTextToSpeech::Error;
    }

    QSoundEffect *effect = nullptr;
    QTextToSpeech *speech = nullptr;
    bool voiceMissing = false;
    bool soundMissing = false;
    QElapsedTimer chimedAt;
};

} // namespace

extern "C" Q_DECL_EXPORT NoticeOutput *orvaneMakeNoticeOutput(NoticeLogCategory category)
{
    lcNotices = category;
    return new QtNoticeOutput;
}
