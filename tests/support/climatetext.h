#pragma once

#include "data/climatefile.h"

#include <QString>

// A climate as one line, so that a failed comparison shows every field.
inline QString describe(const Climate &c)
{
    return QStringLiteral("weights %1/%2/%3/%4 runs %5/%6/%7/%8 rain %9-%10 thunder %11-%12")
        .arg(c.weight[0])
        .arg(c.weight[1])
        .arg(c.weight[2])
        .arg(c.weight[3])
        .arg(c.meanRun[0])
        .arg(c.meanRun[1])
        .arg(c.meanRun[2])
        .arg(c.meanRun[3])
        .arg(c.rainMin)
        .arg(c.rainMax)
        .arg(c.thunderMin)
        .arg(c.thunderMax);
}
