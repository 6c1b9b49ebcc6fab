#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace jet {

// What the engine may take from a write-ahead log beside a file, read the way the engine
// recovers a log: the frames whose salts match the log's header and whose checksums chain
// (the engine takes those up to the last that ends a committed write).
struct WriteAheadLog {
    struct Page {
        uint32_t number = 0;
        QByteArray image;
    };

    // Takes one frame's page; false stops the reading.
    using PageVisitor = std::function<bool(const Page&)>;

    uint32_t pageSize = 0;

    // The log at path, each frame's page handed to eachPage in log order; nothing when its
    // header is not one the engine reads (it takes no frame from it then).
    static std::optional<WriteAheadLog> read(const QString& path, const PageVisitor& eachPage);
};

}  // namespace jet
