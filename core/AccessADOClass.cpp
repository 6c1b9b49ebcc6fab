/*
 * Builds SQL from lists of fields, tables, conditions and sort order that callers add in up to
 * three sets, one for each table an operation touches. The SQL runs over a connection opened for
 * each call to a Jet database file, a PostgreSQL server or a folder of text files, as provider_
 * selects. Execute and ExecuteEach open the connection, dispatch on the access flag through
 * RunOperation and close it again. Each call returns a count, or a negative code with its text in
 * ErrDetail, and selected rows end up in DBInfo. Writing operations run in one transaction that is
 * rolled back when any step fails.
 */
#include "AccessADOClass.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "OwnFileCheck.h"
#include "SqlStatementText.h"
#include "platform/jet/Connection.h"
#include "platform/jet/ConnectionText.h"
#include "platform/jet/Recordset.h"
#include "platform/runtime/AppPath.h"
#include "platform/runtime/RuntimeError.h"

namespace {

// Texts stored in errDetail_. NewerFormat compares against kNewerFormatText, so that text has to
// differ from all the others.
const QString kFileNotFoundText = QStringLiteral("DataBaseが見つかりません。");
const QString kCannotOpenText = QStringLiteral("DataBaseが破損している可能性があります。");
const QString kNotConnectedText = QStringLiteral("DataBaseサーバーに接続できませんでした。");
const QString kNewerFormatText =
    QStringLiteral("DataBaseは新しい版のプログラムで作られているため開けません。");
const QString kNothingWrittenText = QStringLiteral("Dataの書き込みが出来ませんでした。");
const QString kNothingRegisteredText = QStringLiteral("登録できませんでした。");
const QString kDeleteFailedText = QStringLiteral("削除できませんでした。");

// Callers pass these codes as text to AccessFlag. Select, Count, Max and Min only read;
// OpenConnection counts every other code as a write.
enum AccessFlagCode : uint8_t {
    SelectCode = 1,
    CountCode = 2,
    InsertCode = 3,
    UpdateCode = 4,
    DeleteCode = 5,
    UpdateAndReplaceCode = 6,
    ReplaceCode = 7,
    MaxCode = 8,
    MinCode = 9,
    DeleteTwoTablesCode = 10,
    ReplaceTwoTablesCode = 11,
    ReplaceThreeTablesCode = 12,
};

// A currency column comes back as a currency value; Null stays Null.
vb::Variant FieldValue(const jet::Field& field) {
    if (field.type == jet::adCurrency && !field.value.isNull() && !field.value.isEmpty()) {
        return field.value.toCurrency();
    }
    return field.value;
}

}  // namespace

// Each object starts with the provider last stored through InitialProvider, and with a path
// derived from the application folder.
AccessADOClass::AccessADOClass()
    : dbPath_(CommonClass().MidPath(vb::AppPath())), provider_(InitialProvider()) {}

// One provider default for the whole process, starting at 0 (the Jet file). Writing through the
// returned reference changes the provider of objects constructed afterwards.
int16_t& AccessADOClass::InitialProvider() {
    static int16_t provider = 0;
    return provider;
}

AccessADOClass::~AccessADOClass() = default;

// Index 0, 1 and 2 of fields_, from_ and where_ are the first, second and third table's lists, and
// each step method picks its set by that index.
void AccessADOClass::AddField(const vb::Variant& argField) {
    fields_[0].Add(argField);
}

void AccessADOClass::AddFieldSecond(const vb::Variant& argField) {
    fields_[1].Add(argField);
}

void AccessADOClass::AddFieldThird(const vb::Variant& argField) {
    fields_[2].Add(argField);
}

vb::VariantArray AccessADOClass::DBInfo() const {
    return dbInfo_;
}

// Moves the rows out and leaves DBInfo empty.
vb::VariantArray AccessADOClass::TakeDBInfo() {
    return std::exchange(dbInfo_, vb::VariantArray());
}

void AccessADOClass::ThirdDBInfo(const vb::VariantArray& argDBInfo) {
    thirdDBInfo_ = argDBInfo;
}

void AccessADOClass::DBInfo(const vb::VariantArray& argDBInfo) {
    dbInfo_ = argDBInfo;
}

void AccessADOClass::UpdataInfo(const vb::VariantArray& argUpdataInfo) {
    updataInfo_ = argUpdataInfo;
}

vb::Variant AccessADOClass::InfoValue(int16_t argRow, int16_t argCol) const {
    return dbInfo_.at(argRow, argCol);
}

QString AccessADOClass::ErrDetail() const {
    return errDetail_;
}

// True only while errDetail_ still holds the text that the Jet open set for a newer file format.
bool AccessADOClass::NewerFormat() const {
    return errDetail_ == kNewerFormatText;
}

void AccessADOClass::AddFromVerse(const vb::Variant& argFrom) {
    from_[0].Add(argFrom);
}

void AccessADOClass::AddFromSecondVerse(const vb::Variant& argFromSecond) {
    from_[1].Add(argFromSecond);
}

void AccessADOClass::AddFromThirdVerse(const vb::Variant& argFromThird) {
    from_[2].Add(argFromThird);
}

void AccessADOClass::AddWhereVerse(const vb::Variant& argWhere) {
    where_[0].Add(argWhere);
}

void AccessADOClass::AddWhereSecondVerse(const vb::Variant& argWhereSecond) {
    where_[1].Add(argWhereSecond);
}

void AccessADOClass::AddWhereThirdVerse(const vb::Variant& argWhere) {
    where_[2].Add(argWhere);
}

void AccessADOClass::AddOrderVerse(const vb::Variant& argOrder) {
    order_.Add(argOrder);
}

void AccessADOClass::DBName(const QString& argDBName) {
    dbName_ = argDBName;
}

void AccessADOClass::DBPath(const QString& argDBPath) {
    dbPath_ = argDBPath;
}

void AccessADOClass::AccessFlag(const QString& argFlg) {
    // The text is converted to a byte; for example "7" selects ReplaceCode. A value outside 1 to
    // 12 makes RunOperation do nothing and return 0.
    accessFlag_ = vb::Variant(argFlg).toByte();
}

void AccessADOClass::Provider(int16_t argProvider) {
    provider_ = argProvider;
}

void AccessADOClass::UserName(const QString& argUserName) {
    userName_ = argUserName;
}

void AccessADOClass::Password(const QString& argPassword) {
    password_ = argPassword;
}

void AccessADOClass::ReadOnly(bool argReadOnly) {
    readOnly_ = argReadOnly;
}

int32_t AccessADOClass::Execute() {
    // One deadline covers the whole call, including the reopen inside SelectStep, and only the
    // server connection uses it. A failed open is returned without running the operation, and the
    // connection is closed in either case.
    callDeadline_ = QDeadlineTimer(ServerCallMs);
    const int32_t opened = OpenConnection();
    const int32_t result = opened == 0 ? RunOperation() : opened;
    CloseConnection();
    return result;
}

// Only a select hands its rows to eachRow. Every other flag runs as Execute would and never calls
// eachRow.
int32_t AccessADOClass::ExecuteEach(const RowSink& eachRow) {
    callDeadline_ = QDeadlineTimer(ServerCallMs);
    const int32_t opened = OpenConnection();
    const int32_t result = opened != 0                 ? opened
                           : accessFlag_ == SelectCode ? SelectStep(eachRow)
                                                       : RunOperation();
    CloseConnection();
    return result;
}

vb::Variant AccessADOClass::ExecuteClear() {
    // The data arrays, the names, the provider and the read-only flag are kept for the next
    // statement.
    for (VerseList* list : {&fields_[0], &fields_[1], &fields_[2], &from_[0], &from_[1], &from_[2],
                            &where_[0], &where_[1], &where_[2], &order_}) {
        list->Clear();
    }
    accessFlag_ = SelectCode;
    errDetail_.clear();
    return vb::Variant();
}

// Makes a fresh connection object for every call. Returns 0 on success; otherwise it returns
// FileNotFound or CannotOpen with errDetail_ set, or a negative driver code for a locked file.
int32_t AccessADOClass::OpenConnection() {
    // Any other provider leaves the connection closed; the operation fails on it.
    connection_ = std::make_unique<jet::Connection>();
    switch (provider_) {
        case 0: {
            const QString fullPath =
                common_.SearchDirectory(CommonClass::NormalFile, dbPath_, dbName_);
            // An empty path means the file was not found under dbPath_ with the name dbName_.
            if (fullPath.isEmpty()) {
                errDetail_ = kFileNotFoundText;
                return FileNotFound;
            }
            const QString connectionText =
                "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                jet::ConnectionText::quote(fullPath) +
                ";Jet OLEDB:Database Password=" + jet::ConnectionText::quote(password_) + ";" +
                (readOnly_ ? QStringLiteral("Mode=Read;") : QString());
            // A write waits for the full check of the file that start-up began; a file it
            // found damaged takes none.
            const bool writes = !readOnly_ && accessFlag_ != SelectCode &&
                                accessFlag_ != CountCode && accessFlag_ != MaxCode &&
                                accessFlag_ != MinCode;
            if (writes && !OwnFileCheck::WaitBeforeWriting(fullPath)) {
                errDetail_ = kCannotOpenText;
                return CannotOpen;
            }
            if (const jet::Error error = connection_->open(connectionText)) {
                // A file locked by another program is not damaged: report it as an
                // ordinary failure so that nobody is sent to restore a good database.
                if (error.number == jet::errBusy) {
                    return Failed(error);
                }
                errDetail_ =
                    error.number == jet::errNewerFormat ? kNewerFormatText : kCannotOpenText;
                return CannotOpen;
            }
            return 0;
        }
        case 1: {
            // Only dbName_ goes into the text, while the user name and password are passed to
            // open.
            const QString connectionText = "Provider=PostgreSQL;Data Source=(local);location=" +
                                           jet::ConnectionText::quote(dbName_) + ";";
            // A server not reached, a refused login or a missing database: no damaged file.
            connection_->setDeadline(callDeadline_);
            if (connection_->open(connectionText, userName_, password_)) {
                errDetail_ = kNotConnectedText;
                return CannotOpen;
            }
            return 0;
        }
        case 2: {
            // The text driver opens the folder dbPath_ itself, and dbName_ plays no part.
            const QString connectionText = "Driver={Microsoft Text Driver (*.txt; *.csv)};DBQ=" +
                                           jet::ConnectionText::quote(dbPath_) + ";";
            if (const jet::Error error = connection_->open(connectionText)) {
                const bool missing = error.number == jet::errFileNotFound;
                errDetail_ = missing ? kFileNotFoundText : kCannotOpenText;
                return missing ? FileNotFound : CannotOpen;
            }
            return 0;
        }
        default:
            return 0;
    }
}

void AccessADOClass::CloseConnection() {
    if (connection_) {
        connection_->close();
        connection_.reset();
    }
}

int32_t AccessADOClass::RunOperation() {
    switch (accessFlag_) {
        case SelectCode:
            return SelectStep();
        case CountCode:
            return CountStep(0);
        case InsertCode:
            return InsertRows();
        case UpdateCode:
            return UpdateInTransaction();
        case DeleteCode:
            return DeleteStep(0);
        case UpdateAndReplaceCode:
            return UpdateAndReplace();
        case ReplaceCode:
            return Replace(1);
        case MaxCode:
            // Max and Min read only the first set of lists.
            return AggregateStep(SqlStatementText::Max(fields_[0], from_[0], where_[0]));
        case MinCode:
            return AggregateStep(SqlStatementText::Min(fields_[0], from_[0], where_[0]));
        case DeleteTwoTablesCode:
            return DeleteTwoTables();
        case ReplaceTwoTablesCode:
            return Replace(2);
        case ReplaceThreeTablesCode:
            return Replace(3);
        default:
            return 0;
    }
}

// Every error other than errCannotOpen becomes a negative code carrying the driver's description.
int32_t AccessADOClass::Failed(const jet::Error& error) {
    // Damage found while reading (a page that does not decrypt, a broken b-tree) is a
    // damaged database as much as a file that does not open.
    if (error.number == jet::errCannotOpen) {
        errDetail_ = kCannotOpenText;
        return CannotOpen;
    }
    return Failed(error.number, error.description);
}

int32_t AccessADOClass::Failed(int32_t number, const QString& description) {
    errDetail_ = description;
    // -abs makes a number negative whatever its sign: 3021 and -3021 both give -3021, so callers
    // only need to test for < 0.
    return -std::abs(number);
}

int32_t AccessADOClass::BeginTrans() {
    if (const jet::Error error = connection_->beginTrans()) {
        return Failed(error);
    }
    return 0;
}

int32_t AccessADOClass::CommitTrans() {
    if (const jet::Error error = connection_->commitTrans()) {
        const int32_t result = Failed(error);
        // The failed commit is rolled back so that no transaction stays open on the connection,
        // and the commit's error is what gets returned.
        connection_->rollbackTrans();
        return result;
    }
    return 0;
}

int32_t AccessADOClass::FailWith(int32_t result) {
    // A failed rollback leaves the transaction to the closing connection, which
    // discards it; the step's failure is what the caller needs to hear.
    connection_->rollbackTrans();
    return result;
}

// Returns the number of rows that match from_[list] and where_[list], 0 for an empty result, or a
// negative code. Callers use the sign to tell a count from a failure.
int32_t AccessADOClass::CountStep(int list) {
    try {
        jet::Recordset records;
        if (const jet::Error error =
                records.open(SqlStatementText::Count(from_[list], where_[list]), *connection_)) {
            return Failed(error);
        }
        return records.eof() ? 0 : records.value(0).toLong();
    } catch (const vb::RuntimeError& error) {
        return Failed(error.number(), error.description());
    }
}

int32_t AccessADOClass::DeleteStep(int list) {
    try {
        if (const jet::Error error =
                connection_->execute(SqlStatementText::Delete(from_[list], where_[list]))) {
            return Failed(error);
        }
        return 0;
    } catch (const vb::RuntimeError& error) {
        return Failed(error.number(), error.description());
    }
}

// Runs one INSERT per row into the first table of from_[fromList], with columns from
// fields_[fieldList], and returns the number of rows. An empty array therefore gives 0, which
// callers read as nothing written. A failing row stops the loop, leaving the earlier rows in the
// open transaction for the caller to roll back.
int32_t AccessADOClass::InsertStep(const vb::VariantArray& rows, int fromList, int fieldList) {
    try {
        const QString table = VerseList::ItemText(from_[fromList].First());
        for (int row = 0; row < rows.rows(); ++row) {
            if (const jet::Error error = connection_->execute(
                    SqlStatementText::Insert(table, fields_[fieldList], rows, row))) {
                return Failed(error);
            }
        }
        return rows.rows();
    } catch (const vb::RuntimeError& error) {
        return Failed(error.number(), error.description());
    }
}

// The assignments come from updataInfo_. On success it returns 1, whatever the number of rows
// changed.
int32_t AccessADOClass::UpdateStep() {
    try {
        const QString table = VerseList::ItemText(from_[0].First());
        if (const jet::Error error =
                connection_->execute(SqlStatementText::Update(table, updataInfo_, where_[0]))) {
            return Failed(error);
        }
        return 1;
    } catch (const vb::RuntimeError& error) {
        return Failed(error.number(), error.description());
    }
}

// Appends the rows one after another into one vector; cols is the width of the last row, which is
// the recordset's field count. Only a positive row count replaces dbInfo_, which the streaming
// overload has already emptied.
int32_t AccessADOClass::SelectStep() {
    std::vector<vb::Variant> values;
    int cols = 0;
    const int32_t rows = SelectStep([&values, &cols](std::vector<vb::Variant>& row) {
        cols = static_cast<int>(row.size());
        std::move(row.begin(), row.end(), std::back_inserter(values));
        return true;
    });
    if (rows > 0) {
        dbInfo_ = vb::VariantArray(rows, cols, std::move(values));
    }
    return rows;
}

// Returns the number of rows handed on, counting the row at which eachRow asked to stop, or 0 for
// nothing found, or a negative code.
int32_t AccessADOClass::SelectStep(const RowSink& eachRow) {
    // The result replaces DBInfo, also when the select finds nothing.
    dbInfo_ = vb::VariantArray();
    try {
        // The select is read once, its rows handed on as they come. The count of its FROM
        // and WHERE still decides where the two can differ: its failure to prepare comes
        // first, and a select that fails or gives at most one row (an aggregate over no
        // rows gives one) counts as nothing found when the count finds nothing.
        if (const jet::Error error =
                connection_->check(SqlStatementText::Count(from_[0], where_[0]))) {
            return Failed(error);
        }
        jet::Recordset records;
        // For example, if a read fails and the fresh count gives 0, the call reports 0 rows
        // instead of the error; if the count gives 5, the read error is returned.
        const auto failedUnlessEmpty = [this](const jet::Error& error) {
            // The count gets a connection of its own, as it had when it ran first: a
            // failed read of a damaged page can leave this one unable to read on.
            CloseConnection();
            if (const int32_t opened = OpenConnection(); opened != 0) {
                return opened;
            }
            const int32_t count = CountStep(0);
            return count < 1 ? count : Failed(error);
        };
        if (const jet::Error error = records.open(
                SqlStatementText::Select(fields_[0], from_[0], where_[0], order_), *connection_)) {
            return failedUnlessEmpty(error);
        }
        const int cols = records.fieldCount();
        std::vector<vb::Variant> row(static_cast<size_t>(cols));
        int rows = 0;
        while (!records.eof()) {
            for (int col = 0; col < cols; ++col) {
                row[static_cast<size_t>(col)] = FieldValue(records.field(col));
            }
            ++rows;
            if (!eachRow(row)) {
                break;
            }
            if (const jet::Error error = records.moveNext()) {
                return failedUnlessEmpty(error);
            }
        }
        records.close();
        // A recordset without columns counts as no rows.
        const int counted = cols > 0 ? rows : 0;
        if (counted <= 1) {
            // For example, a MAX over no rows returns one row, so counted is 1; with a count of 0
            // the result is 0. With counted 0 and a positive count, the result stays 0.
            if (const int32_t count = CountStep(0); count < 1) {
                return count;
            }
        }
        return counted;
    } catch (const vb::RuntimeError& error) {
        return Failed(error.number(), error.description());
    }
}

// dbInfo_ becomes a 1x1 array holding the value, or Null when the result is empty. Returns 1 for a
// value and 0 for Null or Empty, so a MAX over no matching rows gives 0 with dbInfo_(0, 0) Null.
// After a failed open, dbInfo_ stays empty.
int32_t AccessADOClass::AggregateStep(const QString& sql) {
    dbInfo_ = vb::VariantArray();
    try {
        jet::Recordset records;
        if (const jet::Error error = records.open(sql, *connection_)) {
            return Failed(error);
        }
        const vb::Variant value = records.eof() ? vb::Variant(vb::Null) : records.value(0);
        records.close();
        dbInfo_ = vb::VariantArray(1, 1);
        dbInfo_(0, 0) = value;
        return value.isNull() || value.isEmpty() ? 0 : 1;
    } catch (const vb::RuntimeError& error) {
        return Failed(error.number(), error.description());
    }
}

int32_t AccessADOClass::InsertRows() {
    // All rows or none.
    if (const int32_t begun = BeginTrans(); begun < 0) {
        return begun;
    }
    // Inserts dbInfo_ into the table of set 0. An empty dbInfo_ commits nothing and returns 0.
    const int32_t inserted = InsertStep(dbInfo_, 0, 0);
    if (inserted < 0) {
        return FailWith(inserted);
    }
    if (const int32_t committed = CommitTrans(); committed < 0) {
        return committed;
    }
    return inserted;
}

// With no matching rows it returns 0 without starting a transaction. A successful update returns
// CommitTrans's 0, not the count.
int32_t AccessADOClass::UpdateInTransaction() {
    const int32_t count = CountStep(0);
    if (count <= 0) {
        return count;
    }
    if (const int32_t begun = BeginTrans(); begun < 0) {
        return begun;
    }
    if (const int32_t updated = UpdateStep(); updated < 0) {
        return FailWith(updated);
    }
    return CommitTrans();
}

// In one transaction, it updates the rows matching set 0 if there are any, deletes the rows
// matching set 1, then inserts dbInfo_ into set 1's table with fields_[0]. Inserting nothing fails
// with NothingRegistered and rolls back the update and the delete as well.
int32_t AccessADOClass::UpdateAndReplace() {
    const int32_t first = CountStep(0);
    if (first < 0) {
        return first;
    }
    if (const int32_t begun = BeginTrans(); begun < 0) {
        return begun;
    }
    if (first > 0) {
        if (const int32_t updated = UpdateStep(); updated < 0) {
            return FailWith(updated);
        }
    }
    const int32_t second = CountStep(1);
    if (second < 0) {
        return FailWith(second);
    }
    if (second > 0) {
        if (const int32_t deleted = DeleteStep(1); deleted < 0) {
            return FailWith(deleted);
        }
    }
    const int32_t inserted = InsertStep(dbInfo_, 1, 0);
    if (inserted == 0) {
        errDetail_ = kNothingRegisteredText;
        return FailWith(NothingRegistered);
    }
    if (inserted < 0) {
        return FailWith(inserted);
    }
    return CommitTrans();
}

// For each of the first tables sets, it deletes the matching rows and then inserts that set's
// array: dbInfo_ for set 0, updataInfo_ for set 1 and thirdDBInfo_ for set 2, each with its own
// fields list. For example, Replace(2) clears the matches in both tables and then fills both
// tables; an empty updataInfo_ fails with NothingWritten and undoes everything.
int32_t AccessADOClass::Replace(int tables) {
    // Counted before the transaction starts. A failure here is returned inside the first loop,
    // after BeginTrans, through FailWith.
    const int32_t first = CountStep(0);
    if (const int32_t begun = BeginTrans(); begun < 0) {
        return begun;
    }
    for (int list = 0; list < tables; ++list) {
        const int32_t count = list == 0 ? first : CountStep(list);
        if (count < 0) {
            return FailWith(count);
        }
        if (count > 0) {
            if (const int32_t deleted = DeleteStep(list); deleted < 0) {
                return FailWith(deleted);
            }
        }
    }
    const std::array<const vb::VariantArray*, 3> rows = {&dbInfo_, &updataInfo_, &thirdDBInfo_};
    for (int list = 0; list < tables; ++list) {
        const int32_t inserted = InsertStep(*rows[static_cast<size_t>(list)], list, list);
        if (inserted == 0) {
            errDetail_ = kNothingWrittenText;
            return FailWith(NothingWritten);
        }
        if (inserted < 0) {
            return FailWith(inserted);
        }
    }
    return CommitTrans();
}

// A failed delete reports kDeleteFailedText instead of the driver's description, while a failed
// count keeps its own text.
int32_t AccessADOClass::DeleteTwoTables() {
    const int32_t first = CountStep(0);
    if (first < 0) {
        return first;
    }
    if (const int32_t begun = BeginTrans(); begun < 0) {
        return begun;
    }
    for (int list = 0; list < 2; ++list) {
        const int32_t count = list == 0 ? first : CountStep(list);
        if (count < 0) {
            return FailWith(count);
        }
        if (count > 0) {
            if (const int32_t deleted = DeleteStep(list); deleted < 0) {
                errDetail_ = kDeleteFailedText;
                return FailWith(deleted);
            }
        }
    }
    return CommitTrans();
}
