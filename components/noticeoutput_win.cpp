// The chime and the voice on Windows: the system's own PlaySound and speech API (SAPI), so the
// Windows build needs no Qt module beyond the ones the timer already uses.
#include "components/noticeoutput.h"

#ifdef Q_OS_WIN

#include "data/logging.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <initguid.h>
#include <sapi.h>
// clang-format on

namespace
{

class WindowsNoticeOutput : public NoticeOutput
{
  public:
    ~WindowsNoticeOutput() override
    {
        // The system reads the chime from our memory while it plays.
        if (!playing.isEmpty())
            PlaySoundW(nullptr, nullptr, 0);
        if (voice)
            voice->Release();
    }

    void playChime(int volume) override
    {
        QByteArray wav = chimeWav(volume);
        if (wav.isEmpty())
            return;
        // Stop first: the buffer of a chime still playing is about to be replaced.
        PlaySoundW(nullptr, nullptr, 0);
        playing = std::move(wav);
        if (!PlaySoundW(reinterpret_cast<LPCWSTR>(playing.constData()), nullptr,
                        SND_MEMORY | SND_ASYNC | SND_NODEFAULT))
            qCDebug(lcNotices, "the system played no chime (no audio device?)");
    }

    void prepare(bool, bool voice) override
    {
        if (voice)
            voiceReady();
    }

    bool isSpeaking() override
    {
        // S_FALSE: the wait of no time ran out with words still to read.
        return voice && voice->WaitUntilDone(0) == S_FALSE;
    }

    void speak(const QString &text, int volume) override
    {
        if (!voiceReady())
            return;
        voice->SetVolume(USHORT(qBound(0, volume, 100)));
        // The chime plays on its own; the voice queues behind nothing else of ours.
        const std::wstring words = text.toStdWString();
        voice->Speak(words.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
    }

  private:
    bool voiceReady()
    {
        if (voice || voiceMissing)
            return voice != nullptr;
        // The sound's own thread: its apartment is ours to set up, once.
        const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                    reinterpret_cast<void **>(&voice)))) {
            voice = nullptr;
            voiceMissing = true;
            qCDebug(lcNotices, "no speech engine on this system; notices are not read aloud");
            if (SUCCEEDED(apartment))
                CoUninitialize();
            return false;
        }
        useKoreanVoice();
        return true;
    }

    // Language 412 is Korean; without such a voice the system's default one reads.
    void useKoreanVoice()
    {
        ISpObjectTokenCategory *category = nullptr;
        if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                    IID_ISpObjectTokenCategory,
                                    reinterpret_cast<void **>(&category))))
            return;
        IEnumSpObjectTokens *tokens = nullptr;
        if (SUCCEEDED(category->SetId(SPCAT_VOICES, FALSE)) &&
            SUCCEEDED(category->EnumTokens(L"Language=412", nullptr, &tokens)) && tokens) {
            ISpObjectToken *token = nullptr;
            if (tokens->Next(1, &token, nullptr) == S_OK && token) {
                voice->SetVoice(token);
                token->Release();
            }
            tokens->Release();
        }
        category->Release();
    }

    QByteArray playing;
    ISpVoice *voice = nullptr;
    bool voiceMissing = false;
};

} // namespace

bool platformNoticeOutputInstalled()
{
    return true;
}

std::unique_ptr<NoticeOutput> makePlatformNoticeOutput()
{
    return std::make_unique<WindowsNoticeOutput>();
}

#endif
