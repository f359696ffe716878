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
};

// The platform's back-end (Qt Multimedia and Qt TextToSpeech in the module "orvanesound", or on
// Windows the system's own PlaySound and speech API). Nothing of the audio libraries is loaded
// before the first notice to be heard; without the module the notices stay silent.
std::unique_ptr<NoticeOutput> makeNoticeOutput();

// Tests make makeNoticeOutput() return their own; an empty function restores the platform's.
void setNoticeOutputForTesting(std::function<std::unique_ptr<NoticeOutput>()> make);

// The compiled-in chime (":/chime.wav", 16-bit PCM) with its samples scaled to `volume`
// percent; the file unchanged at 100, empty when it cannot be read as such a file.
QByteArray chimeWav(int volume = 100);

// What the sound module logs through: the program's "orvane.notices" category.
using NoticeLogCategory = const QLoggingCategory &(*)();
