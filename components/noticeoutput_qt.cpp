// The chime and the voice through Qt Multimedia and Qt TextToSpeech, everywhere but Windows: the
// module "orvanesound", which the program loads on the sound's own thread when the chime or the
// voice is turned on (components/noticeoutput_module.cpp, components/noticeoutputthread.cpp).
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
// An engine that takes the words but never says it began is taken as done after this.
constexpr int kSilentStartMs = 3000;

class QtNoticeOutput : public NoticeOutput
{
  public:
    ~QtNoticeOutput() override
    {
        delete effect;
        delete speech;
    }

    void prepare(bool chime, bool voice) override
    {
        if (chime)
            chimeReady();
        if (voice)
            voiceReady();
    }

    bool isSpeaking() override
    {
        if (!speech || !saying.isValid())
            return false;
        const QTextToSpeech::State state = speech->state();
        if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused) {
            began = true;
            return true;
        }
        if (began || state == QTextToSpeech::Error || saying.elapsed() >= kSilentStartMs)
            saying.invalidate();
        return saying.isValid();
    }

    void playChime(int volume) override
    {
        if (!chimeReady())
            return;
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
        // Counted from now: the words wait for the chime's first strike.
        saying.start();
        began = false;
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
    bool chimeReady()
    {
        if (effect)
            return true;
        if (soundMissing)
            return false;
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            soundMissing = true;
            qCDebug(lcNotices, "no audio device; notices come without the chime");
            return false;
        }
        effect = new QSoundEffect;
        effect->setSource(QUrl(QStringLiteral("qrc:/chime.wav")));
        return true;
    }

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
        if (speech->state() == QTextToSpeech::Error) {
            // For one, speech-dispatcher's plug-in installed without its server.
            qCDebug(lcNotices, "the speech engine %s cannot speak (%s); notices are not read aloud",
                    qUtf8Printable(speech->engine()), qUtf8Printable(speech->errorString()));
            return false;
        }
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
    // Since the last words were handed over, until the engine has read them.
    QElapsedTimer saying;
    bool began = false;
};

} // namespace

extern "C" Q_DECL_EXPORT NoticeOutput *orvaneMakeNoticeOutput(NoticeLogCategory category)
{
    lcNotices = category;
    return new QtNoticeOutput;
}
