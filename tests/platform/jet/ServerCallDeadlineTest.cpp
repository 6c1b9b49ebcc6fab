// Each call of the database wrapper on a server ends within its shipped bound whatever
// the server does: one that answers slowly but steadily, one that stops in the middle of
// an answer or of the login, and one that works on a statement beyond its time limit. The
// four calls run side by side, each through a proxy in front of the test server; what a
// call that did not end wrote is not in the database.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "ServerProxy.h"
#include "core/AccessADOClass.h"
#include "platform/jet/JetError.h"
#include "tests/support/TestServerDatabase.h"

namespace {

const QString kNoAnswer = QStringLiteral("DataBaseサーバーに接続できませんでした。");
const QString kTooLong =
    QStringLiteral("DataBaseサーバーの処理が制限時間を超えたため中止されました。");

// Twenty classes in place of all there are, as the class master registers them.
void replaceClasses(AccessADOClass& access) {
    access.AccessFlag("7");
    access.AddFromVerse("ClassifyMast_tbl");
    access.AddField("Classify_No");
    access.AddField("Classify_Name");
    vb::VariantArray rows(20, 2);
    for (int row = 0; row < 20; ++row) {
        rows(row, 0) = QStringLiteral("'%1'").arg(row + 1, 3, 10, QChar(u'0'));
        rows(row, 1) = QStringLiteral("'分類%1'").arg(row + 1);
    }
    access.DBInfo(rows);
}

void selectSystem(AccessADOClass& access) {
    access.AddField("System_id");
    access.AddFromVerse("system_type");
}

void selectSlowly(AccessADOClass& access) {
    access.AddField("System_id, pg_sleep(45)");
    access.AddFromVerse("system_type");
}

struct Outcome {
    int32_t result = 0;
    QString detail;
    qint64 ms = 0;
};

TEST(ServerCallDeadlineTest, EveryCallEndsWithinItsBoundWhateverTheServerDoes) {
    const struct {
        const char* name;
        ServerProxy::Answers answers;
        void (*operation)(AccessADOClass&);
        int32_t result;
        QString detail;
        qint64 fromMs;
        qint64 toMs;
    } cases[] = {
        // Each statement is answered within its own wait; the call's bound ends them.
        {"paced", ServerProxy::Answers::Paced, replaceClasses, -jet::errNotOpen, kNoAnswer,
         AccessADOClass::ServerCallMs - 500, AccessADOClass::ServerCallMs + 4000},
        // The statement's own wait: the server's time limit and two seconds.
        {"stopped in an answer", ServerProxy::Answers::StoppedInAnswer, selectSystem,
         -jet::errNotOpen, kNoAnswer, 31500, 35000},
        // The connect timeout.
        {"stopped in the login", ServerProxy::Answers::StoppedInLogin, selectSystem,
         AccessADOClass::CannotOpen, kNoAnswer, 9500, 12000},
        // The server's time limit for a statement.
        {"beyond the time limit", ServerProxy::Answers::Whole, selectSlowly, -jet::errQueryTimeout,
         kTooLong, 29500, 33000},
    };
    std::vector<std::unique_ptr<TestServerDatabase>> databases;
    for (size_t i = 0; i < std::size(cases); ++i) {
        databases.push_back(std::make_unique<TestServerDatabase>());
        ASSERT_TRUE(databases.back()->isValid()) << databases.back()->error().toStdString();
        ASSERT_TRUE(
            databases.back()->run("INSERT INTO morvik.ClassifyMast_tbl VALUES ('900', 'old')"));
    }
    std::vector<std::future<Outcome>> calls;
    {
        ServerProxy proxy;
        ASSERT_TRUE(proxy.isValid());
        const QByteArray serverHost = qgetenv("PGHOST");
        qputenv("PGHOST", proxy.folder());
        for (size_t i = 0; i < std::size(cases); ++i) {
            proxy.setAnswers(databases[i]->name().toUtf8(), cases[i].answers);
            calls.push_back(std::async(std::launch::async, [&, i] {
                AccessADOClass access;
                databases[i]->configure(access);
                cases[i].operation(access);
                QElapsedTimer timer;
                timer.start();
                const int32_t result = access.Execute();
                return Outcome{result, access.ErrDetail(), timer.elapsed()};
            }));
        }
        for (auto& call : calls) {
            call.wait();
        }
        qputenv("PGHOST", serverHost);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Outcome outcome = calls[i].get();
        EXPECT_EQ(outcome.result, cases[i].result);
        EXPECT_EQ(outcome.detail, cases[i].detail);
        EXPECT_GE(outcome.ms, cases[i].fromMs);
        EXPECT_LT(outcome.ms, cases[i].toMs);
        // the classes as they were
        AccessADOClass access;
        databases[i]->configure(access);
        access.AddField("Classify_No");
        access.AddFromVerse("ClassifyMast_tbl");
        EXPECT_EQ(access.Execute(), 1) << access.ErrDetail().toStdString();
        EXPECT_EQ(access.InfoValue(0, 0).toString(), "900");
    }
}

}  // namespace
