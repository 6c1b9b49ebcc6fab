/*
 * Decides whether a database copy passes the file check against the shipped schema.
 */
#include "CopyCheck.h"

#include "core/DatabaseFiles.h"
#include "platform/jet/FileCheck.h"

namespace CopyCheck {

bool Sound(const QString& path, const QString& password) {
    return !jet::checkFile(path, password, DatabaseFiles::SchemaSql());
}

}  // namespace CopyCheck
