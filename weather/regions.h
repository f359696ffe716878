#pragma once

#include <QStringList>

// The twelve regions of the game world, in the order both windows list them; the region id of
// entry i is i + 1.
QStringList regionLabels();
