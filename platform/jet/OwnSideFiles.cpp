#include "OwnSideFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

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
// file's first page (its change counter) only at its commit, after its journal is synced:
// the file's counter is the journal's, or one more when the crash came while the commit
// wrote; it is the journal's when the first page is only in the part not synced. A journal
// without the first page comes from a write that had not changed it, of which the file
// still records the size the journal began with.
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

// Whether page images written for the file authenticate under its key and salt (a plain
// file's only by their size); the decoded first page among them goes to firstPage.
template <typename Pages>
bool imagesOfFile(const Pages& pages, uint32_t pageSize, const FirstPage& file,
                  const QString& password, QByteArray* firstPage) {
    if (pageSize != file.pageSize) {
        return false;
    }
    if (file.plain) {
        for (const auto& page : pages) {
            if (page.number == 1 && firstPage != nullptr) {
                *firstPage = page.image.startsWith(kPlainHeader) ? page.image : QByteArray();
            }
        }
        return true;
    }
    if (file.salt.isEmpty()) {
        return false;
    }
    const PageCipher cipher(password, file.salt);
    for (const auto& page : pages) {
        if (page.number == 1 && firstPage != nullptr) {
            *firstPage = cipher.decrypted(page.image.constData(), 1);
            if (firstPage->isEmpty()) {
                return false;
            }
        } else if (!cipher.authentic(page.image.constData(), page.number)) {
            return false;
        }
    }
    return true;
}

// Whether the journal was played back into the file and the file written since. The
// engine encrypts each page it journals anew, with an IV of its own, so only playing the
// journal back puts its images into the file, record after record in journal order; a
// playing stopped by a crash leaves a prefix of them in place and is played again. When a
// record after the first page's lies in the file byte for byte while the first page does
// not, the first page was written after it was put back: by a commit since.
bool playedAndWrittenSince(const RollbackJournal& journal, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const auto inFile = [&](const RollbackJournal::Page& page) {
        return file.seek(qint64(page.number - 1) * journal.pageSize) &&
               file.read(journal.pageSize) == page.image;
    };
    const auto first =
        std::find_if(journal.pages.begin(), journal.pages.end(),
                     [](const RollbackJournal::Page& page) { return page.number == 1; });
    return first != journal.pages.end() && !inFile(*first) &&
           std::any_of(first + 1, journal.pages.end(), inFile);
}

bool journalBelongs(const RollbackJournal& journal, const FirstPage& file, const QString& path,
                    const QString& password) {
    QByteArray syncedFirstPage;
    QByteArray unsyncedFirstPage;
    if (!imagesOfFile(journal.pages, journal.pageSize, file, password, &syncedFirstPage)) {
        return false;
    }
    if (!journal.unsyncedFirstPage.isEmpty()) {
        const std::vector<RollbackJournal::Page> first{{1, journal.unsyncedFirstPage}};
        if (!imagesOfFile(first, journal.pageSize, file, password, &unsyncedFirstPage)) {
            return false;
        }
    }
    return fitsFile(journal, syncedFirstPage, unsyncedFirstPage, file) &&
           (file.plain || !playedAndWrittenSince(journal, path));
}

bool logBelongs(const WriteAheadLog& log, const FirstPage& file, const QString& password) {
    return imagesOfFile(log.pages, log.pageSize, file, password, nullptr);
}

// Whether the engine finds the side file hot: present and not empty, its first byte set
// (for a log: any content).
bool holdsData(const QString& side, bool firstByteCounts) {
    QFile file(side);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray first = file.read(1);
    return !first.isEmpty() && (!firstByteCounts || first[0] != '\0');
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

}  // namespace

Error settleSideFiles(const QString& path, const QString& password) {
    if (oddSideFile(path)) {
        return makeError(errCannotOpen, QStringLiteral("side file is not a regular file"));
    }
    const QString file = engineFilePath(path);
    const QStringList sides = sideFilesOf(file);
    const bool hotJournal = holdsData(sides[0], true);
    const bool log = holdsData(sides[1], false);
    if ((!hotJournal && !log) || !QFileInfo(file).isFile() || writerAtWork(file)) {
        return {};
    }
    const FirstPage first = readFirstPage(file, password);
    const bool canWrite = writable(file);
    bool belongs = true;
    if (hotJournal) {
        const std::optional<RollbackJournal> journal = RollbackJournal::read(sides[0]);
        belongs = !journal || journalBelongs(*journal, first, file, password);
    }
    if (!belongs && !(canWrite && setAside(sides[0]))) {
        return makeError(errFolderReadOnly, sides[0]);
    }
    if (log) {
        const std::optional<WriteAheadLog> frames = WriteAheadLog::read(sides[1]);
        if (frames && !frames->pages.empty() && !logBelongs(*frames, first, password) &&
            !(canWrite && setAside(sides[1]))) {
            return makeError(errFolderReadOnly, sides[1]);
        }
    }
    if (!canWrite && ((hotJournal && belongs) || QFileInfo::exists(sides[1]))) {
        return makeError(errFolderReadOnly, file);
    }
    return {};
}

}  // namespace jet
