/*
 * Reads a rollback journal as a chain of parts, each a header sector followed by page records of
 * pageSize + 8 bytes: a big-endian page number, the image and a checksum. The first header sets
 * the sector size, page size and original page count for the whole journal. Each later part starts
 * at the next sector boundary after the last record read. Good records within the original size go
 * to the visitor. Reading stops at the first bad or short record, a zero or lock page number, or a
 * refusal from the visitor.
 */
#include "RollbackJournal.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace jet {

namespace {

constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr int kHeaderFields = 28;
constexpr uint32_t kLargestPage = 65536;
constexpr uint32_t kLargestSector = 65536;
// The page that holds the engine's lock bytes is never in a journal.
constexpr qint64 kLockByteOffset = 0x40000000;

bool powerOfTwoWithin(uint32_t value, uint32_t low, uint32_t high) {
    return value >= low && value <= high && (value & (value - 1)) == 0;
}

uint32_t field(const QByteArray& bytes, int offset) {
    return qFromBigEndian<uint32_t>(bytes.constData() + offset);
}

// The checksum of a page record: the nonce of its part and every 200th byte from the end.
uint32_t pageChecksum(uint32_t nonce, const QByteArray& image) {
    uint32_t sum = nonce;
    // With 1024-byte pages, the bytes at 824, 624, 424, 224 and 24 are added; byte 0 never is.
    for (int i = static_cast<int>(image.size()) - 200; i > 0; i -= 200) {
        sum += static_cast<unsigned char>(image[i]);
    }
    return sum;
}

// The first page's image among the records from offset on, read while their checksums hold.
QByteArray firstPageFrom(QFile& file, qint64 offset, uint32_t pageSize, uint32_t nonce) {
    // Only a record for page 1 ends the search; other records are stepped over while their
    // checksums hold.
    for (; file.seek(offset); offset += pageSize + 8) {
        const QByteArray record = file.read(pageSize + 8);
        if (record.size() < static_cast<qsizetype>(pageSize + 8)) {
            break;
        }
        QByteArray image = record.mid(4, pageSize);
        if (pageChecksum(nonce, image) != field(record, 4 + pageSize)) {
            break;
        }
        if (field(record, 0) == 1) {
            return image;
        }
    }
    return {};
}

}  // namespace

std::optional<RollbackJournal> RollbackJournal::read(const QString& path,
                                                     const PageVisitor& eachPage) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return std::nullopt;
    }
    const qint64 size = file.size();
    RollbackJournal journal;
    uint32_t sectorSize = 0;
    qint64 offset = 0;
    for (bool first = true;; first = false) {
        // Example: with 512-byte sectors and the last record ending at 3000, the next header is
        // read at 3072.
        const qint64 header = first ? 0 : (offset + sectorSize - 1) / sectorSize * sectorSize;
        if (!file.seek(header)) {
            break;
        }
        const QByteArray fields = file.read(kHeaderFields);
        if (fields.size() < kHeaderFields || std::memcmp(fields.constData(), kMagic, 8) != 0) {
            if (first) {
                return std::nullopt;
            }
            // The engine writes a part's magic and count only when it syncs the part.
            if (fields.size() == kHeaderFields && fields.left(12) == QByteArray(12, '\0')) {
                // The part's nonce is already written, so the records after its header sector can
                // still be checked.
                journal.unsyncedFirstPage =
                    firstPageFrom(file, header + sectorSize, journal.pageSize, field(fields, 12));
            }
            break;
        }
        uint32_t records = field(fields, 8);
        const uint32_t nonce = field(fields, 12);
        if (first) {
            sectorSize = field(fields, 20);
            journal.pageSize = field(fields, 24);
            journal.databasePages = field(fields, 16);
            if (!powerOfTwoWithin(journal.pageSize, 512, kLargestPage) ||
                !powerOfTwoWithin(sectorSize, 32, kLargestSector) || sectorSize > size) {
                return std::nullopt;
            }
        }
        const qint64 recordSize = journal.pageSize + 8;
        offset = header + sectorSize;
        // A count of all ones stands for as many whole records as fit before the end of the file.
        if (records == 0xffffffff) {
            records = static_cast<uint32_t>((size - offset) / recordSize);
        }
        // A zero count ends the reading, keeping the first page found among the records after it.
        if (records == 0) {
            journal.unsyncedFirstPage = firstPageFrom(file, offset, journal.pageSize, nonce);
            return journal;
        }
        // The 1-based page that holds byte 0x40000000; with 1024-byte pages, this is page 1048577.
        const uint32_t lockPage = static_cast<uint32_t>(kLockByteOffset / journal.pageSize) + 1;
        for (uint32_t i = 0; i < records; ++i) {
            if (offset + recordSize > size || !file.seek(offset)) {
                return journal;
            }
            const QByteArray record = file.read(recordSize);
            offset += recordSize;
            if (record.size() < recordSize) {
                return journal;
            }
            const uint32_t number = field(record, 0);
            if (number == 0 || number == lockPage) {
                return journal;
            }
            // Pages beyond the original size are skipped, because the file is cut back to
            // databasePages anyway.
            if (number > journal.databasePages) {
                continue;
            }
            QByteArray image = record.mid(4, journal.pageSize);
            if (pageChecksum(nonce, image) != field(record, 4 + journal.pageSize)) {
                return journal;
            }
            if (!eachPage({number, std::move(image)})) {
                return journal;
            }
        }
    }
    return journal;
}

}  // namespace jet
