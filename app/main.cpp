#include "app/agendacommand.h"
#include "app/application.h"
#include "app/commandline.h"
#include "app/translations.h"
#include "data/datafolders.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The command line is answered, or refused, on the terminal before any window system is
    // asked for. Qt's own options stay in argv for QApplication.
    if (parseCommandLine(arguments).action != CommandLineAction::StartTimer) {
        QCoreApplication app(argc, argv);
        setFolderPlaces(currentFolderPlaces());
        installChosenLanguage(app);
        return runCommandLine(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    prepareApplication(app);
    return runTimer(app);
}
