#pragma once

#include "data/scheduletables.h"

// The selector's index, or 0 when it points outside the job list.
int effectiveJobIndex(int index, int jobCount);

// A job at one second: running or waiting, and the seconds its row counts down until it ends
// (running) or starts (waiting); 0 in the very second it does.
struct JobState {
    bool running = false;
    quint32 secondsLeft = 0;
};
JobState jobState(const ArbeitEntry &job, quint32 gameSeconds);

// "진행 중 (MM:SS 후 종료)" while start < gameSeconds <= end, or for a job that runs across the
// Velde midnight (end < start) from its start through midnight to its end; else
// "대기 중 (MM:SS 후 시작)".
QString jobStatusText(const ArbeitEntry &job, quint32 gameSeconds);
