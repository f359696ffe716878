// A sound module whose speech engine stops answering, as a speech server that hangs does: loading
// the voice waits forever. Put beside a copy of the timer in place of the real module.
#include "components/noticeoutput.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace
{

class HangingNoticeOutput : public NoticeOutput
{
  public:
    void playChime(int) override {}
    void speak(const QString &, int) override { hang(); }
    void prepare(bool, bool voice) override
    {
        if (voice)
            hang();
    }

  private:
    static void hang()
    {
        std::fputs("the speech engine hangs\n", stderr);
        std::fflush(stderr);
        std::mutex mutex;
        std::condition_variable never;
        std::unique_lock<std::mutex> locked(mutex);
        never.wait(locked, [] { return false; });
    }
};

} // namespace

extern "C" Q_DECL_EXPORT NoticeOutput *orvaneMakeNoticeOutput(NoticeLogCategory)
{
    return new HangingNoticeOutput;
}
