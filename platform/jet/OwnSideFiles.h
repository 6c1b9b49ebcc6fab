#pragma once

#include <QString>

#include "JetError.h"

namespace jet {

// Puts right what lies beside a file of the data folder before a program opens it for
// writing, which has the engine play a hot journal or a log beside it into it. A journal
// or log that is not the file's own (its pages do not authenticate under the file's key
// and salt, or its header does not fit the file) is never played: it is set aside under
// a new name in the same folder, kept, and the file is opened as it is; the file's own is
// left for the engine to play. A journal another program is writing is left alone.
// errCannotOpen when a side file is not a regular file (nothing is opened);
// errFolderReadOnly when a journal or log must be played or set aside and the file or its
// folder cannot be written; no error otherwise.
Error settleSideFiles(const QString& path, const QString& password);

// Whether the journal and the log the engine would play into the file at path are the
// file's own, or there are none: the judgement of settleSideFiles, changing nothing.
bool sideFilesOwn(const QString& path, const QString& password);

}  // namespace jet
