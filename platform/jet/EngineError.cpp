/*
 * Turns engine result codes and error numbers into Error values whose text is a fixed Japanese
 * phrase for the number, followed by any detail. engineError maps the SQLite primary result code
 * to an error number, adds the engine's message and reports the failing handle to SessionPool;
 * both routes build the Error through makeError.
 */
#include "EngineError.h"

#include <sqlcipher/sqlite3.h>

#include "SessionPool.h"

namespace jet {

namespace {

// errNewerFormat shares errCannotOpen's phrase; errNone and any value not listed give an empty
// phrase.
QString phrase(ErrorNumber number) {
    switch (number) {
        case errFileNotFound:
            return QStringLiteral("データベースファイルが見つかりません。");
        case errCannotOpen:
        case errNewerFormat:
            return QStringLiteral("データベースを開けません。");
        case errBusy:
            return QStringLiteral("データベースは使用中です。");
        case errSyntax:
            return QStringLiteral("SQL文に誤りがあります。");
        case errTableNotFound:
            return QStringLiteral("テーブルが見つかりません。");
        case errTimedOut:
            return QStringLiteral("データベースの確認が時間内に終わりませんでした。");
        case errQueryTimeout:
            return QStringLiteral("DataBaseサーバーの処理が制限時間を超えたため中止されました。");
        case errFolderReadOnly:
            return QStringLiteral("データベースのフォルダに書き込めません。");
        case errExecution:
            return QStringLiteral("SQL文を実行できませんでした。");
        case errDuplicateKey:
            return QStringLiteral("キーが重複しています。");
        case errNotOpen:
            return QStringLiteral("データベースに接続されていません。");
        case errTransaction:
            return QStringLiteral("トランザクションを処理できませんでした。");
        case errConnectionText:
            return QStringLiteral("接続文字列が正しくありません。");
        case errFileExists:
            return QStringLiteral("データベースファイルが既に存在します。");
        case errNone:
            break;
    }
    return QString();
}

ErrorNumber numberFor(int resultCode, ErrorNumber otherwise) {
    // Masking keeps the primary code of an extended one, e.g. SQLITE_BUSY_SNAPSHOT (517) becomes
    // SQLITE_BUSY (5) and so errBusy.
    switch (resultCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return errBusy;
        // Any constraint failure maps to errDuplicateKey.
        case SQLITE_CONSTRAINT:
            return errDuplicateKey;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return errCannotOpen;
        default:
            // Other codes take the number the caller chose for the failing step.
            return otherwise;
    }
}

}  // namespace

Error makeError(ErrorNumber number, const QString& detail) {
    // An empty detail leaves the bare phrase; otherwise a space separates phrase and detail.
    return {number, detail.isEmpty() ? phrase(number) : phrase(number) + u' ' + detail};
}

Error engineError(sqlite3* db, int resultCode, ErrorNumber otherwise) {
    if (db) {
        SessionPool::noteFailure(db);
    }
    // Without a handle, the generic text for the code stands in for the connection's last message.
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    return makeError(numberFor(resultCode, otherwise), QString::fromUtf8(message));
}

}  // namespace jet
