#pragma once

#include <QString>

// The two data files, looked for in the data folders (data/datafolders.h) in order.
inline const char *const kSequenceFileName = "Sequence.lua";
inline const char *const kWeatherFileName = "weathercommon.xml";

// Why a data file was not found: every folder it was looked for in, in order.
QString missingDataFileReason();
