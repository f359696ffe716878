#include "data/datafiles.h"

#include "data/datafolders.h"

QString missingDataFileReason()
{
    return QStringLiteral("찾아본 폴더:\n") + folderListText(dataFolders());
}
