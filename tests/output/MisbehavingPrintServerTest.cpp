#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <optional>

#include "OutputFolders.h"
#include "core/MainModule.h"
#include "output/LayoutBooks.h"
#include "output/ListOutput.h"
#include "platform/excel/Application.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHook.h"
#include "tests/platform/printer/FakePrintServer.h"

namespace {

using Behaviour = FakePrintServer::Behaviour;

// What the print meets: a print server that misbehaves from the first request or only
// on the job, or a server name that the name server never answers for.
struct Peer {
    const char* name;
    std::optional<Behaviour> behaviour;  // none: the name is never found
    FakePrintServer::Stage stage = FakePrintServer::Stage::Lookup;
};

const Peer peers[] = {
    {"Silent", Behaviour::Silent},
    {"Trickle", Behaviour::Trickle},
    {"Flood", Behaviour::Flood},
    {"AskPassword", Behaviour::AskPassword},
    {"HangingLookup", std::nullopt},
    {"SilentOnTheJob", Behaviour::Silent, FakePrintServer::Stage::Job},
    {"TrickleOnTheJob", Behaviour::Trickle, FakePrintServer::Stage::Job},
    {"FloodOnTheJob", Behaviour::Flood, FakePrintServer::Stage::Job},
    {"AskPasswordOnTheJob", Behaviour::AskPassword, FakePrintServer::Stage::Job},
};

// Each print command ends within this time of a misbehaving print server.
constexpr qint64 boundMs = 10000;

vb::VariantArray classRows() {
    vb::VariantArray rows(2, 2);
    rows(0, 0) = "001";
    rows(0, 1) = "文具";
    rows(1, 0) = "002";
    rows(1, 1) = "食品";
    return rows;
}

// The highest memory this process has used, in kB.
qint64 peakMemoryKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toLongLong();
        }
    }
    return 0;
}

// Points this process's prints at the peer while it lives.
class PeerInUse {
  public:
    explicit PeerInUse(const Peer& peer) {
        if (peer.behaviour) {
            server_.emplace(*peer.behaviour, peer.stage);
            qputenv("CUPS_SERVER", server_->socketPath().toUtf8());
        } else {
            qputenv("CUPS_SERVER", "printer.lookup-hangs.test");
            qputenv("LD_PRELOAD", MORVIK_HANGING_LOOKUP);
            qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        }
    }
    ~PeerInUse() {
        qunsetenv("LD_PRELOAD");
        qunsetenv("CUPS_SERVER");
    }

    bool ready() const { return !server_ || !server_->socketPath().isEmpty(); }
    // The server was asked something (always true for a name that was never found),
    // and the job when it misbehaves only there.
    bool reached(const Peer& peer) const {
        return !server_ ||
               (server_->connections() > 0 &&
                (peer.stage == FakePrintServer::Stage::Lookup || server_->jobRequests() > 0));
    }

  private:
    std::optional<FakePrintServer> server_;
};

class MisbehavingPrintServerTest : public ::testing::TestWithParam<std::tuple<Peer, uint8_t>> {};

// Both kinds of print, on the program's own page layout and through the spreadsheet
// program, give up on the peer in bounded time with their failure message; the windows
// keep painting meanwhile and the memory of the program stays where it was.
TEST_P(MisbehavingPrintServerTest, ThePrintFailsWithItsMessageInBoundedTime) {
    const auto [peer, printType] = GetParam();
    const PeerInUse inUse(peer);
    ASSERT_TRUE(inUse.ready());
    ASSERT_TRUE(excel::Application::CanPrint());
    OutputFolders folders;
    forms::TestHook::enable();
    MainModule::LayoutFolder = folders.layouts();
    MainModule::PrintType = printType;
    ListOutputSettings settings = ListOutputSettings::ForTitle("売上利益表");
    settings.layoutBook = LayoutBooks::Bunrui;
    settings.dataStartCell = 4;
    settings.columns = {{32, 0}, {143, 0}};
    settings.headings = {{"商品分類番号", "商　品  分　類　名"}};
    settings.printOutType = 1;
    int ticks = 0;
    QTimer painting;
    QObject::connect(&painting, &QTimer::timeout, [&ticks] { ++ticks; });
    painting.start(100);
    const qint64 memoryBefore = peakMemoryKb();

    QElapsedTimer timer;
    timer.start();
    EXPECT_LT(ListOutput(settings).Print(classRows()), 0);
    const qint64 elapsed = timer.elapsed();
    EXPECT_LT(elapsed, boundMs);
    if (peer.behaviour == Behaviour::AskPassword && peer.stage == FakePrintServer::Stage::Lookup) {
        // A refusal ends the print at once; only a question that nobody answers, on a
        // terminal, would be waited out.
        EXPECT_LT(elapsed, 3000);
    }
    EXPECT_TRUE(inUse.reached(peer));
    if (elapsed > 1000) {
        EXPECT_GT(ticks, 0) << "the windows did not paint while the print waited";
    }
    EXPECT_LT(peakMemoryKb() - memoryBefore, 64 * 1024);
    const std::vector<forms::TestHook::MsgBoxShown>& shown = forms::TestHook::msgBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "売上利益表の印刷に失敗しました。");
    EXPECT_EQ(shown[0].style, forms::vbExclamation);
    forms::TestHook::disable();
    MainModule::PrintType = 0;
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Peer, uint8_t>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) != 0 ? "_OwnPrint" : "_Workbook");
}

INSTANTIATE_TEST_SUITE_P(EveryPeer, MisbehavingPrintServerTest,
                         ::testing::Combine(::testing::ValuesIn(peers),
                                            ::testing::Values(uint8_t{1}, uint8_t{0})),
                         caseName);

// A server that asks for a password while the program has a terminal: nothing is asked
// or read there, and the prints fail at once as without one. The cases above run again
// in a terminal of their own, where a question would wait for an answer that never
// comes.
TEST(MisbehavingPrintServerTerminalTest, NothingIsAskedOnTheTerminal) {
    const QString self = QFile::symLinkTarget("/proc/self/exe");
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(
        "script",
        {"-q", "-e", "-c",
         self +
             " --gtest_color=no --gtest_filter=EveryPeer/MisbehavingPrintServerTest.*AskPassword*",
         "/dev/null"});
    // The terminal's input stays open: a question on it would wait.
    ASSERT_TRUE(run.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    const bool ended = run.waitForFinished(2 * boundMs);
    const QByteArray output = run.readAll();
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    EXPECT_TRUE(ended) << output.toStdString();
    EXPECT_LT(timer.elapsed(), 2 * boundMs);
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 4 tests")) << output.toStdString();
    EXPECT_FALSE(output.contains("Password for")) << output.toStdString();
}

}  // namespace
