#pragma once

#include "data/scheduletables.h"

// The timer's own notices due at this second of the Velde day, one line each, trimmed; empty
// when none is due. jobIndex is the selector's index; an index outside the list announces no
// job.
QString alertMessage(quint32 gameSeconds, int jobIndex, const QList<ArbeitEntry> &jobs);
