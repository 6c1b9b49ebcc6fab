#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace jet {

// What the engine takes from a write-ahead log beside a file, read the way the engine
// recovers a log: the frames whose salts match the log's header and whose checksums chain,
// up to the last frame that ends a committed write.
struct WriteAheadLog {
    struct Page {
        uint32_t number = 0;
        QByteArray image;
    };

    uint32_t pageSize = 0;
    std::vector<Page> pages;

    // The log at path; nothing when its header is not one the engine reads (it takes no
    // frame from it then).
    static std::optional<WriteAheadLog> read(const QString& path);
};

}  // namespace jet
