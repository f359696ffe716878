#pragma once

#include <QtGlobal>

// The Velde minute rule, below the engine because the schedule file names job times in Velde
// minutes ("09:00") and its loader turns them into the seconds the engine counts in.

// Velde minute of the day, 0..1439: a game minute lasts 1.5 real seconds.
inline quint32 veldeMinute(quint32 gameSeconds)
{
    return (2 * gameSeconds) / 3;
}

// The real second of the Velde day at which Velde minute `minute` begins: ceil(3 x minute / 2),
// so minute 1 begins at second 2, not 1.5.
inline quint32 firstSecondOfVeldeMinute(quint32 minute)
{
    return (3 * minute + 1) / 2;
}
