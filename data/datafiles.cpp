/*
 * Builds the player-facing message that lists every searched data folder, one per line.
 */
#include "data/datafiles.h"

#include "data/datafolders.h"

#include <QCoreApplication>

QString missingDataFileReason()
{
    return QCoreApplication::translate("SequenceFile", "찾아본 폴더:\n%1")
        .arg(folderListText(dataFolders()));
}
