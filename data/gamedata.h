#pragma once

#include "data/climatefile.h"
#include "data/scheduletables.h"
#include "data/sequencereasons.h"

#include <QObject>
#include <QString>

// The run's data: the schedule tables of Sequence.lua and the climates of weathercommon.xml.
// It reads them from the data folders, at start and again when asked (a saved edit, the tray
// item); a file that cannot be taken leaves what is in use as it was and says why. Everything
// that shows the data reads it here and follows reloaded(); nobody keeps a copy.
class GameData : public QObject
{
    Q_OBJECT
  public:
    // Empty tables and the built-in climates until something is read.
    explicit GameData(QObject *parent = nullptr);

    const ScheduleTables &tables() const { return schedule; }
    const Climates &climates() const { return regionClimates; }

    // How reading one data file went. `reason` tells the player what is wrong and where.
    struct Load {
        bool ok = true;
        QString reason;
        // Which of the schedule file's failures, for the message at start.
        SequenceFailure failure = SequenceFailure::None;
    };

    // Reads Sequence.lua; takes its tables only when the whole file could be read.
    Load loadSchedule();
    // Reads weathercommon.xml at start: what the file says before an error still counts, and a
    // missing file gives the built-in climates. Not ok when the file has an error.
    Load loadClimates();
    // Reads weathercommon.xml again: a missing or broken file leaves the climates in use.
    Load reloadClimates();

    // Takes tables or climates as they are (read elsewhere, or a test's own).
    void useSchedule(ScheduleTables tables);
    void useClimates(const Climates &climates);

  Q_SIGNALS:
    // The tables or the climates changed.
    void reloaded();

  private:
    ScheduleTables schedule;
    Climates regionClimates;
};
