#pragma once

#include "components/noticeoutput.h"

#include <QList>
#include <QStringList>

#include <memory>

// What would have been heard, in order; shared with the test so it outlives the owner's copy.
struct HeardNotices {
    QList<int> chimeVolumes;
    QStringList spoken;
    QList<int> voiceVolumes;
};

// A NoticeOutput that plays nothing and records every request.
class RecordingNoticeOutput : public NoticeOutput
{
  public:
    explicit RecordingNoticeOutput(std::shared_ptr<HeardNotices> heard) : heard(std::move(heard)) {}
    void playChime(int volume) override { heard->chimeVolumes.append(volume); }
    void speak(const QString &text, int volume) override
    {
        heard->spoken.append(text);
        heard->voiceVolumes.append(volume);
    }

  private:
    std::shared_ptr<HeardNotices> heard;
};
