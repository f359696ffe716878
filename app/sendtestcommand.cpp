/*
 * Sends the test notice for --send-test. It reads the remote choices from the settings file and
 * stops early with status 1 when no address is set. Otherwise it sends a notice stamped with the
 * current clock and game-day seconds, then blocks in a local event loop until delivery reports
 * every outcome.
 */
#include "app/sendtestcommand.h"

#include "components/remotenotices.h"
#include "data/remotesettings.h"
#include "data/settingsstore.h"
#include "engine/clock.h"
#include "engine/gameclock.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

CommandResult runSendTestCommand(const QString &settingsPath)
{
    CommandResult result;
    // Only read: a store that is not changed writes nothing.
    const RemoteChoices choices = readRemoteChoices(SettingsStore(settingsPath));
    if (!choices.hasAddress()) {
        result.status = 1;
        result.err =
            QCoreApplication::translate(
                "CommandLine", "%1에 원격 알림 주소가 없습니다. 알림 설정의 '원격 알림'에서 "
                               "주소를 넣어 주세요.\n")
                .arg(QDir::toNativeSeparators(settingsPath))
                .toUtf8();
        return result;
    }
    const QDateTime now = Clock::now();
    RemoteNotices delivery;
    QEventLoop loop;
    QList<RemoteOutcome> outcomes;
    delivery.sendTest(choices, remoteTestNotice(now, secondsIntoVeldeDay(now)),
                      [&](const QList<RemoteOutcome> &done) {
                          outcomes = done;
                          loop.quit();
                      });
    // Returns once the completion callback has stored the outcomes and called quit().
    loop.exec();
    for (const RemoteOutcome &outcome : std::as_const(outcomes)) {
        result.out +=
            QStringLiteral("%1: %2\n").arg(remoteTargetName(outcome.target), outcome.text).toUtf8();
        // A single failed destination makes the whole status 1, yet every line is still printed:
        // with two targets and one failure, both lines appear and the status is 1.
        if (!outcome.ok)
            result.status = 1;
    }
    return result;
}
