/*
 * Installs a wrapping engine file layer as the default. Each file it opens is the default layer's
 * file placed behind a small header, and every method passes straight through except write and
 * truncate. Those two return I/O errors for main database files under the chosen folder, a choice
 * made once per file at open. The base layer, the wrapper's layer record and the folder are kept
 * in file-scope variables set by the constructor. The destructor unregisters the wrapper and makes
 * the base layer the default again.
 */
#include "FailingWrites.h"

#include <sqlcipher/sqlite3.h>

#include <cstring>
#include <string>

namespace {

sqlite3_vfs* base = nullptr;
sqlite3_vfs failing;
std::string failingFolder;

// The engine's file, followed by the file of the engine's own file layer it stands for.
struct File {
    sqlite3_file file;
    bool fails;
};

// The base file starts directly after the header, because szOsFile leaves room for both.
sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(file) + 1);
}

int close(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Journals, logs and files outside the folder keep writing as usual.
    if (reinterpret_cast<File*>(f)->fails) {
        return SQLITE_IOERR_WRITE;
    }
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (reinterpret_cast<File*>(f)->fails) {
        return SQLITE_IOERR_TRUNCATE;
    }
    return real(f)->pMethods->xTruncate(real(f), size);
}
int sync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int lock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int unlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int sectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int deviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int shmUnmap(sqlite3_file* f, int remove) {
    return real(f)->pMethods->xShmUnmap(real(f), remove);
}
// No page is mapped into memory, so that every write goes through write().
int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// Version 3 tells the engine that the shared-memory and fetch entries are present.
const sqlite3_io_methods kMethods = {
    3,
    close,
    read,
    write,
    truncate,
    sync,
    fileSize,
    lock,
    unlock,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    fetch,
    unfetch,
};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // This stays null until the base open succeeds, so a failed open leaves the engine no wrapper
    // methods to close.
    file->file.pMethods = nullptr;
    const int rc = base->xOpen(base, name, real(f), flags, outFlags);
    if (rc != SQLITE_OK || real(f)->pMethods == nullptr) {
        return rc;
    }
    // Temporary files have no name. Only main database files whose path starts with the folder are
    // made to fail.
    file->fails = name != nullptr && (flags & SQLITE_OPEN_MAIN_DB) != 0 &&
                  std::strncmp(name, failingFolder.c_str(), failingFolder.size()) == 0;
    file->file.pMethods = &kMethods;
    return rc;
}

}  // namespace

FailingWrites::FailingWrites(const QString& folder) {
    base = sqlite3_vfs_find(nullptr);
    // Copying the base record keeps every entry of the default layer except the name, size and
    // open set below.
    failing = *base;
    failing.zName = "failing-writes";
    failing.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    failing.xOpen = open;
    // The trailing slash keeps a folder "/t/data" from matching files in "/t/database".
    failingFolder = (folder + "/").toStdString();
    sqlite3_vfs_register(&failing, 1);
}

FailingWrites::~FailingWrites() {
    sqlite3_vfs_unregister(&failing);
    // Registering the base layer again with the default flag makes it the default for connections
    // opened later.
    sqlite3_vfs_register(base, 1);
}
