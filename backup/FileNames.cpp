/*
 * Tells engine side files by the ending of their name alone: any name ending "-journal", "-wal" or
 * "-shm" counts.
 */
#include "FileNames.h"

#include <QStringList>

namespace FileNames {

namespace {

const QStringList kEngineSuffixes = {"-journal", "-wal", "-shm"};

}  // namespace

bool isEngineSideFile(const QString& name) {
    for (const QString& suffix : kEngineSuffixes) {
        if (name.endsWith(suffix)) {
            return true;
        }
    }
    return false;
}

}  // namespace FileNames
