/*
 * Reads an SQLite write-ahead log frame by frame. The 32-byte header is checked for its magic,
 * checksum and page size. Each frame of 24 header bytes plus one page must then carry the header's
 * salts and extend the running checksum begun over the header. A short read ends the log, as does
 * the first frame failing a check.
 */
#include "WriteAheadLog.h"

#include <QFile>
#include <QtEndian>

namespace jet {

namespace {

constexpr int kHeaderSize = 32;
constexpr int kFrameHeaderSize = 24;
constexpr uint32_t kMagic = 0x377f0682;

uint32_t field(const QByteArray& bytes, int offset) {
    return qFromBigEndian<uint32_t>(bytes.constData() + offset);
}

// The log's running checksum over bytes, in words of the order the header's magic names.
void addChecksum(bool bigEndian, const char* bytes, int size, uint32_t sum[2]) {
    // Words are taken in pairs of 8 bytes, and every size passed here (24, 8, a page) is a
    // multiple of 8. The sums wrap modulo 2^32.
    for (int i = 0; i + 8 <= size; i += 8) {
        const uint32_t first = bigEndian ? qFromBigEndian<uint32_t>(bytes + i)
                                         : qFromLittleEndian<uint32_t>(bytes + i);
        const uint32_t second = bigEndian ? qFromBigEndian<uint32_t>(bytes + i + 4)
                                          : qFromLittleEndian<uint32_t>(bytes + i + 4);
        sum[0] += first + sum[1];
        sum[1] += second + sum[0];
    }
}

}  // namespace

std::optional<WriteAheadLog> WriteAheadLog::read(const QString& path, const PageVisitor& eachPage) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || (field(header, 0) & ~1u) != kMagic) {
        return std::nullopt;
    }
    // The magic's low bit picks big-endian checksum words.
    const bool bigEndian = (field(header, 0) & 1u) != 0;
    uint32_t sum[2] = {0, 0};
    addChecksum(bigEndian, header.constData(), 24, sum);
    const uint32_t pageSize = field(header, 8);
    if (sum[0] != field(header, 24) || sum[1] != field(header, 28) || pageSize < 512 ||
        pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return std::nullopt;
    }
    WriteAheadLog log;
    log.pageSize = pageSize;
    for (;;) {
        const QByteArray frame = file.read(kFrameHeaderSize + pageSize);
        if (frame.size() < static_cast<qsizetype>(kFrameHeaderSize + pageSize) ||
            frame.mid(8, 8) != header.mid(16, 8)) {
            break;
        }
        // Only the first 8 bytes of the frame header enter the sum, then the page. Because sum
        // carries on from the frame before, one bad frame ends the reading of all after it.
        addChecksum(bigEndian, frame.constData(), 8, sum);
        addChecksum(bigEndian, frame.constData() + kFrameHeaderSize, static_cast<int>(pageSize),
                    sum);
        if (sum[0] != field(frame, 16) || sum[1] != field(frame, 20) || field(frame, 0) == 0) {
            break;
        }
        if (!eachPage({field(frame, 0), frame.mid(kFrameHeaderSize)})) {
            break;
        }
    }
    return log;
}

}  // namespace jet
