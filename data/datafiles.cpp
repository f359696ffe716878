#include "data/datafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString dataFilePath(const char *fileName)
{
    return QDir::current().absoluteFilePath(QString::fromUtf8(fileName));
}

QString missingDataFileReason(const char *fileName)
{
    const QString name = QString::fromUtf8(fileName);
    QString reason =
        QStringLiteral("찾아본 곳: %1\n타이머는 실행한 폴더(작업 폴더)에서 %2 파일을 찾습니다.")
            .arg(QDir::toNativeSeparators(dataFilePath(fileName)), name);
    const QFileInfo besideProgram(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    if (besideProgram.isFile() && besideProgram.absolutePath() != QDir::current().absolutePath())
        reason += QStringLiteral("\n프로그램 폴더에 있는 파일은 읽지 않습니다: %1\n그 폴더에서 "
                                 "타이머를 실행하세요.")
                      .arg(QDir::toNativeSeparators(besideProgram.absoluteFilePath()));
    return reason;
}
