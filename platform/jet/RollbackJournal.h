#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace jet {

// What the engine plays back from a hot rollback journal, read the way the engine reads it:
// the header of each part, then the page records whose checksum holds, up to the first that
// does not.
struct RollbackJournal {
    struct Page {
        uint32_t number = 0;
        QByteArray image;
    };
    // Takes one page record; false stops the reading.
    using PageVisitor = std::function<bool(const Page&)>;

    uint32_t pageSize = 0;
    // The file's size in pages when the write began: the engine cuts the file to it.
    uint32_t databasePages = 0;
    // The first page's image in the last part, whose records the engine does not play as
    // the write had not yet synced them: the write had changed the first page and not yet
    // written it into the file.
    QByteArray unsyncedFirstPage;

    // The journal at path, each page record the engine would write back into the file
    // handed to eachPage in journal order; nothing when it holds no header the engine plays
    // (the engine then writes nothing into the file).
    static std::optional<RollbackJournal> read(const QString& path, const PageVisitor& eachPage);
};

}  // namespace jet
