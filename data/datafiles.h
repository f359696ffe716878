#pragma once

#include <QString>

// The two data files are read from the working directory, whatever folder the program lies in;
// a player who started it from elsewhere needs to be told where it looked.
inline const char *const kSequenceFileName = "Sequence.lua";
inline const char *const kWeatherFileName = "weathercommon.xml";

// The file's absolute path in the working directory.
QString dataFilePath(const char *fileName);

// Why a data file was not found: the path looked in, the rule, and the copy beside the program
// when there is one that the program does not read.
QString missingDataFileReason(const char *fileName);
