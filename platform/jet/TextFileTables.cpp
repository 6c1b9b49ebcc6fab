/*
 * Implements the engine's textfile virtual table module. Connect finds the File by the table's
 * numeric argument and declares one TEXT column per header name. Each scan opens the cursor's own
 * TextRecordReader at filter, skips the header and steps with next, while column and rowid read
 * the current record. Files are held by unique_ptr, so the File pointer a Table keeps stays valid
 * when later add calls grow the vector.
 */
#include "TextFileTables.h"

#include <sqlcipher/sqlite3.h>

#include "TextRecordReader.h"

namespace jet {

namespace {

struct Table : sqlite3_vtab {
    const TextFileTables::File* file = nullptr;
};

// One scan's state: eof stays true until filter has read a first record, and row counts the
// records read so far, so the first record is row 1.
struct Cursor : sqlite3_vtab_cursor {
    TextRecordReader reader;
    TextRecord record;
    sqlite3_int64 row = 0;
    bool eof = true;
};

QString quoted(const QString& name) {
    QString text = name;
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

int fail(char** message, const QString& text) {
    *message = sqlite3_mprintf("%s", text.toUtf8().constData());
    return SQLITE_ERROR;
}

// The engine passes the module, database and table names before the arguments, so argc 4 means
// exactly one argument. For example, textfile(3) gives argv[3] "3" and the file numbered 3, while
// a missing, extra or non-numeric argument finds nothing.
int connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** made,
            char** message) {
    const auto* tables = static_cast<const TextFileTables*>(aux);
    bool ok = false;
    const int number = argc == 4 ? QString::fromUtf8(argv[3]).toInt(&ok) : -1;
    const TextFileTables::File* file = ok ? tables->find(number) : nullptr;
    if (!file) {
        return fail(message, QStringLiteral("no such text file"));
    }
    QStringList columns;
    for (const QString& column : file->columns) {
        columns << quoted(column) + QStringLiteral(" TEXT");
    }
    const QByteArray declared = ("CREATE TABLE x(" + columns.join(u',') + u')').toUtf8();
    if (const int rc = sqlite3_declare_vtab(db, declared.constData()); rc != SQLITE_OK) {
        return rc;
    }
    auto* table = new Table();
    table->file = file;
    *made = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table) {
    delete static_cast<Table*>(table);
    return SQLITE_OK;
}

// Every record is read; the engine checks any condition itself.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    // No constraint is marked as used, so filter gets no index number or values and reads the
    // whole file at this fixed cost.
    info->estimatedCost = 1e6;
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab*, sqlite3_vtab_cursor** made) {
    *made = new Cursor();
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor* cursor) {
    delete static_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* base) {
    auto* cursor = static_cast<Cursor*>(base);
    cursor->eof = !cursor->reader.next(cursor->record);
    ++cursor->row;
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* base, int, const char*, int, sqlite3_value**) {
    auto* cursor = static_cast<Cursor*>(base);
    const TextFileTables::File* file = static_cast<Table*>(base->pVtab)->file;
    // Each scan reopens the file at its start, so a table scanned again, as in the inner loop of a
    // join, reads the file anew.
    if (!cursor->reader.open(file->path)) {
        sqlite3_free(base->pVtab->zErrMsg);
        fail(&base->pVtab->zErrMsg, QStringLiteral("cannot read ") + file->path);
        return SQLITE_ERROR;
    }
    cursor->reader.header();
    cursor->row = 0;
    return next(base);
}

int eof(sqlite3_vtab_cursor* cursor) {
    return static_cast<Cursor*>(cursor)->eof ? 1 : 0;
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index) {
    const auto* cursor = static_cast<Cursor*>(base);
    const auto at = static_cast<size_t>(index);
    // A record shorter than the header gives Null for its missing columns, and an empty field
    // gives Null too. SQLITE_TRANSIENT makes the engine copy the text before the local array goes
    // away.
    if (at < cursor->record.size() && cursor->record[at]) {
        const QByteArray text = cursor->record[at]->toUtf8();
        sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT);
    } else {
        sqlite3_result_null(context);
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* row) {
    *row = static_cast<Cursor*>(cursor)->row;
    return SQLITE_OK;
}

// Create and connect are the same, as are destroy and disconnect, because a table keeps nothing
// but its file pointer. With no update hook, writes to these tables are refused.
const sqlite3_module kModule = {
    .iVersion = 0,
    .xCreate = connect,
    .xConnect = connect,
    .xBestIndex = bestIndex,
    .xDisconnect = disconnect,
    .xDestroy = disconnect,
    .xOpen = openCursor,
    .xClose = closeCursor,
    .xFilter = filter,
    .xNext = next,
    .xEof = eof,
    .xColumn = column,
    .xRowid = rowid,
    .xUpdate = nullptr,
    .xBegin = nullptr,
    .xSync = nullptr,
    .xCommit = nullptr,
    .xRollback = nullptr,
    .xFindFunction = nullptr,
    .xRename = nullptr,
    .xSavepoint = nullptr,
    .xRelease = nullptr,
    .xRollbackTo = nullptr,
    .xShadowName = nullptr,
    .xIntegrity = nullptr,
};

}  // namespace

TextFileTables* TextFileTables::install(sqlite3* db) {
    auto* tables = new TextFileTables();
    const int rc = sqlite3_create_module_v2(db, "textfile", &kModule, tables, [](void* owned) {
        delete static_cast<TextFileTables*>(owned);
    });
    // The engine lets the object go itself when it refuses the module.
    return rc == SQLITE_OK ? tables : nullptr;
}

int TextFileTables::add(const QString& path, const QStringList& columns) {
    files_.push_back(std::make_unique<File>(File{path, columns}));
    // Numbers are vector positions from 0, so the first file added is textfile(0).
    return static_cast<int>(files_.size()) - 1;
}

const TextFileTables::File* TextFileTables::find(int number) const {
    return number >= 0 && static_cast<size_t>(number) < files_.size() ? files_[number].get()
                                                                      : nullptr;
}

}  // namespace jet
