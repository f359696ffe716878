#include "tests/support/privateruntime.h"

#include <QFile>

PrivateRuntime::PrivateRuntime()
{
    // The one-timer names come from the runtime folder on Linux and from the temporary and
    // profile folders on Windows.
    for (const char *name : {"XDG_RUNTIME_DIR", "TMP", "TEMP", "USERPROFILE"}) {
        previous.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
        qputenv(name, dir.path().toLocal8Bit());
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

PrivateRuntime::~PrivateRuntime()
{
    for (const auto &[name, value] : previous) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}
