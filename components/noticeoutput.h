#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QLoggingCategory;

// Where a notice is heard: the chime and the voice that reads it aloud. The timer asks only this
// seam; each platform has its own back-end and tests put a recorder in its place. A machine
// without an audio device or a voice simply stays silent: no error, the pop-up still shows.
class NoticeOutput
{
  public:
    // Inline: the sound module derives from this class without the program's symbols.
    virtual ~NoticeOutput() = default;

    // volume 0..100
    virtual void playChime(int volume) = 0;
    virtual void speak(const QString &text, int volume) = 0;

    // Loads what the chime and the voice need (the audio device, the speech engine) before the
    // first notice, since that may take seconds.
    virtual void prepare(bool chime, bool voice)
    {
        (void)chime;
        (void)voice;
    }
    // True while the text last given to speak() is still being read.
    virtual bool isSpeaking() { return false; }
};

// The platform's back-end (Qt Multimedia and Qt TextToSpeech in the module "orvanesound", or on
// Windows the system's own PlaySound and speech API). Nothing of the audio libraries is loaded
// before the chime or the voice is turned on; without the module the notices stay silent. Made
// and used on the sound's own thread (NoticeOutputThread), never on the window's.
std::unique_ptr<NoticeOutput> makeNoticeOutput();

// False where the chime and the voice cannot be heard because their module is not installed.
bool noticeOutputInstalled();

// Tests make makeNoticeOutput() return their own; an empty function restores the platform's.
void setNoticeOutputForTesting(std::function<std::unique_ptr<NoticeOutput>()> make);

// The compiled-in chime (":/chime.wav", 16-bit PCM) with its samples scaled to `volume`
// percent; the file unchanged at 100, empty when it cannot be read as such a file.
QByteArray chimeWav(int volume = 100);

// What the sound module logs through: the program's "orvane.notices" category.
using NoticeLogCategory = const QLoggingCategory &(*)();
