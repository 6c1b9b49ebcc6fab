#include "OwnSideFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <optional>

#include "EngineError.h"
#include "PageCipher.h"
#include "RollbackJournal.h"
#include "SideFiles.h"
#include "WriteAheadLog.h"

namespace jet {

namespace {

const QByteArray kPlainHeader("SQLite format 3", 16);
// The engine's lock bytes: a program writing the file holds the pending or reserved one.
constexpr off_t kPendingByte = 0x40000000;

// The file's first page as the engine reads it, its numbers decoded when it can be.
struct FirstPage {
    bool plain = false;
    uint32_t pageSize = 0;
    QByteArray salt;
    QByteArray bytes;  // decoded; empty when it cannot be
};

uint32_t number(const QByteArray& page, int offset) {
    return qFromBigEndian<uint32_t>(page.constData() + offset);
}

// The page size a plain file's header names.
uint32_t plainPageSize(const QByteArray& page) {
    const uint32_t size = qFromBigEndian<uint16_t>(page.constData() + 16);
    return size == 1 ? 65536 : size;
}

FirstPage readFirstPage(const QString& path, const QString& password) {
    FirstPage first;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return first;
    }
    const QByteArray head = file.read(PageCipher::kPageSize);
    first.plain = head.startsWith(kPlainHeader);
    if (first.plain) {
        first.pageSize = head.size() >= 100 ? plainPageSize(head) : 0;
        file.seek(0);
        first.bytes = file.read(first.pageSize);
        if (first.bytes.size() < 100) {
            first.bytes.clear();
        }
        return first;
    }
    first.pageSize = PageCipher::kPageSize;
    if (head.size() == PageCipher::kPageSize && !password.isEmpty()) {
        first.salt = head.left(PageCipher::kSaltSize);
        first.bytes = PageCipher(password, first.salt).decrypted(head.constData(), 1);
    }
    return first;
}

// The change counter and the size in pages a first page records; the size only when the
// engine trusts it (it was written with that counter).
struct Counters {
    uint32_t changes = 0;
    std::optional<uint32_t> pages;
};

Counters countersOf(const QByteArray& page) {
    Counters counters{number(page, 24), std::nullopt};
    if (number(page, 92) == counters.changes) {
        counters.pages = number(page, 28);
    }
    return counters;
}

// Whether the journal's header and first page fit the file as it stands: a journal from
// before later writes of the file would put old pages among newer ones. A write changes the
// file's change counter only at its commit, after its journal is synced: the file's counter
// is the journal's, or one more when the crash came while the commit wrote; it is the
// journal's when the first page is only in the part not synced, which the file never got.
// A journal without the first page comes from a write that had not changed it, of which
// the file still records the size the journal began with.
bool fitsFile(const RollbackJournal& journal, const QByteArray& syncedFirstPage,
              const QByteArray& unsyncedFirstPage, const FirstPage& file) {
    const QByteArray& journalFirstPage =
        syncedFirstPage.isEmpty() ? unsyncedFirstPage : syncedFirstPage;
    if (!journalFirstPage.isEmpty()) {
        const Counters before = countersOf(journalFirstPage);
        if (before.pages && *before.pages != journal.databasePages) {
            return false;
        }
        if (file.bytes.isEmpty()) {
            return true;
        }
        const uint32_t now = countersOf(file.bytes).changes;
        return now == before.changes || (now == before.changes + 1 && !syncedFirstPage.isEmpty());
    }
    if (file.bytes.isEmpty()) {
        return true;
    }
    const Counters now = countersOf(file.bytes);
    return !now.pages || *now.pages == journal.databasePages;
}

// Page images written for the file, taken one by one: whether each authenticates under
// the file's key and salt (a plain file's only by its size), and the first page decoded.
class FilePages {
  public:
    FilePages(const FirstPage& file, uint32_t pageSize, const QString& password)
        : file_(file), sized_(pageSize == file.pageSize) {
        if (sized_ && !file.plain && !file.salt.isEmpty()) {
            cipher_.emplace(password, file.salt);
        }
    }

    // False when the image is not of the file; a first page decoded goes to firstPage.
    bool take(uint32_t number, const QByteArray& image, QByteArray* firstPage) const {
        if (!sized_) {
            return false;
        }
        if (file_.plain) {
            if (number == 1 && firstPage != nullptr) {
                *firstPage = image.startsWith(kPlainHeader) ? image : QByteArray();
            }
            return true;
        }
        if (!cipher_) {
            return false;
        }
        if (number != 1) {
            return cipher_->authentic(image.constData(), number);
        }
        const QByteArray decoded = cipher_->decrypted(image.constData(), 1);
        if (firstPage != nullptr) {
            *firstPage = decoded;
        }
        return !decoded.isEmpty();
    }

  private:
    const FirstPage& file_;
    bool sized_;
    std::optional<PageCipher> cipher_;
};

// Whether the image lies in the file at its page byte for byte.
bool inFile(QFile& file, uint32_t number, const QByteArray& image) {
    return file.seek(qint64(number - 1) * image.size()) && file.read(image.size()) == image;
}

// Whether the journal's pages are of the file and its header and first page fit it. A
// journal is also not played when it was played back into the file and the file written
// since: the engine encrypts each page it journals anew, with an IV of its own, so only
// playing the journal back puts its images into the file, record after record in journal
// order; a playing stopped by a crash leaves a prefix of them in place and is played
// again. When a record after the first page's lies in the file byte for byte while the
// first page does not, the first page was written after it was put back: by a commit.
bool journalBelongs(const QString& side, const FirstPage& first, const QString& path,
                    const QString& password) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return true;
    }
    std::optional<FilePages> pages;
    bool ofFile = true;
    QByteArray syncedFirstPage;
    bool firstPageSeen = false;
    bool firstPageInFile = false;
    bool writtenSince = false;
    const std::optional<RollbackJournal> journal =
        RollbackJournal::read(side, [&](const RollbackJournal::Page& page) {
            if (!pages) {
                pages.emplace(first, static_cast<uint32_t>(page.image.size()), password);
            }
            const bool firstPage = page.number == 1 && !firstPageSeen;
            if (!pages->take(page.number, page.image, firstPage ? &syncedFirstPage : nullptr)) {
                ofFile = false;
                return false;
            }
            if (first.plain) {
                return true;
            }
            if (firstPage) {
                firstPageSeen = true;
                firstPageInFile = inFile(file, 1, page.image);
            } else if (firstPageSeen && !firstPageInFile && !writtenSince) {
                writtenSince = inFile(file, page.number, page.image);
            }
            return true;
        });
    if (!journal) {
        return true;
    }
    QByteArray unsyncedFirstPage;
    const FilePages unsynced(first, journal->pageSize, password);
    if (journal->pageSize != first.pageSize ||
        (!journal->unsyncedFirstPage.isEmpty() &&
         !unsynced.take(1, journal->unsyncedFirstPage, &unsyncedFirstPage))) {
        return false;
    }
    return ofFile && !writtenSince && fitsFile(*journal, syncedFirstPage, unsyncedFirstPage, first);
}

bool logBelongs(const QString& side, const FirstPage& first, const QString& password) {
    std::optional<FilePages> pages;
    bool ofFile = true;
    const std::optional<WriteAheadLog> log =
        WriteAheadLog::read(side, [&](const WriteAheadLog::Page& page) {
            if (!pages) {
                pages.emplace(first, static_cast<uint32_t>(page.image.size()), password);
            }
            ofFile = pages->take(page.number, page.image, nullptr);
            return ofFile;
        });
    return !log || ofFile;
}

// Whether the engine finds the side file hot: a regular file, not empty, its first byte
// set (for a log: any content). Opened without waiting, should it have become a FIFO.
bool holdsData(const QString& side, bool firstByteCounts) {
    const int fd = ::open(QFile::encodeName(side).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    char first = 0;
    const bool holds = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                       ::read(fd, &first, 1) == 1 && (!firstByteCounts || first != '\0');
    ::close(fd);
    return holds;
}

// Whether another program holds the file for writing: its journal is in use, not hot.
bool writerAtWork(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kPendingByte;
    lock.l_len = 2;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool writable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

// Renames the side file to a name of its own in its folder, never over another file.
bool setAside(const QString& side) {
    const QString base =
        side + ".aside-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    for (int i = 0; i < 100; ++i) {
        const QString name = i == 0 ? base : base + "-" + QString::number(i);
        if (::renameat2(AT_FDCWD, QFile::encodeName(side).constData(), AT_FDCWD,
                        QFile::encodeName(name).constData(), RENAME_NOREPLACE) == 0) {
            const int folder = ::open(QFile::encodeName(QFileInfo(side).absolutePath()).constData(),
                                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0) {
                ::fsync(folder);
                ::close(folder);
            }
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// What lies beside a file and whether the engine would play it, and whether it is the
// file's own. A journal another program is writing is in use, not hot.
struct SideFiles {
    QString file;
    QStringList sides;
    bool hotJournal = false;
    bool log = false;
    bool journalOwn = true;
    bool logOwn = true;
};

SideFiles judge(const QString& path, const QString& password) {
    SideFiles found;
    found.file = engineFilePath(path);
    found.sides = sideFilesOf(found.file);
    found.hotJournal = holdsData(found.sides[0], true);
    found.log = holdsData(found.sides[1], false);
    if ((!found.hotJournal && !found.log) || !QFileInfo(found.file).isFile() ||
        writerAtWork(found.file)) {
        found.hotJournal = found.log = false;
        return found;
    }
    const FirstPage first = readFirstPage(found.file, password);
    found.journalOwn =
        !found.hotJournal || journalBelongs(found.sides[0], first, found.file, password);
    found.logOwn = !found.log || logBelongs(found.sides[1], first, password);
    return found;
}

}  // namespace

Error settleSideFiles(const QString& path, const QString& password) {
    if (oddSideFile(path)) {
        return makeError(errCannotOpen, QStringLiteral("side file is not a regular file"));
    }
    const SideFiles found = judge(path, password);
    if (!found.hotJournal && !found.log) {
        return {};
    }
    const bool canWrite = writable(found.file);
    if (!found.journalOwn && !(canWrite && setAside(found.sides[0]))) {
        return makeError(errFolderReadOnly, found.sides[0]);
    }
    if (!found.logOwn && !(canWrite && setAside(found.sides[1]))) {
        return makeError(errFolderReadOnly, found.sides[1]);
    }
    if (!canWrite &&
        ((found.hotJournal && found.journalOwn) || QFileInfo::exists(found.sides[1]))) {
        return makeError(errFolderReadOnly, found.file);
    }
    return {};
}

bool sideFilesOwn(const QString& path, const QString& password) {
    const SideFiles found = judge(path, password);
    return found.journalOwn && found.logOwn;
}

}  // namespace jet
