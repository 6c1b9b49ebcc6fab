#include "SideFiles.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

namespace jet {

QString engineFilePath(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

QStringList sideFilesOf(const QString& enginePath) {
    return {enginePath + "-journal", enginePath + "-wal", enginePath + "-shm"};
}

bool oddSideFile(const QString& path) {
    for (const QString& side : sideFilesOf(engineFilePath(path))) {
        // Followed as the engine follows it; a link to nothing is no file to the engine.
        struct stat status {};
        if (::stat(QFile::encodeName(side).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            return true;
        }
    }
    return false;
}

}  // namespace jet
