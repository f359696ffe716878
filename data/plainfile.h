#pragma once

#include <QString>

class QFile;

// Only plain files are opened: a pipe by a data file's name would block the timer for good, and
// a device could feed it without end.

// Opens `file` (by its file name) for reading when it is a plain file; a link counts as what it
// points to. The kind is checked on the opened file itself, so that nothing put in its place in
// between is read. False, with the reason in `why`, otherwise.
bool openPlainFile(QFile &file, QString *why = nullptr);

// True when `path` names a plain file (a link counts as what it points to).
bool isPlainFile(const QString &path);

// True when a save may go to `path`: nothing is there yet, or a plain file is. A save onto a pipe
// would wait for a reader that never comes.
bool isPlainFileOrAbsent(const QString &path);
