#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StandinServiceFixture.h"
#include "shell/ShellSession.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

// The program as a person runs it with a piped script: the tracker binary of this build, its
// standard input a script, pointed at the stand-in service of this test.
class PipedScriptAgainstStandinServiceTest : public StandinServiceFixture {};

TEST_F(PipedScriptAgainstStandinServiceTest, AScriptLogsInAndShowsTheNextScreen) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram("# log in to the demo account\n" + loginScript("demo", "demo123") + "wait 3\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The login screen first, then the commands as a transcript, then the list.
    EXPECT_EQ(run.output.find("field:  (placeholder 请输入账号)"), run.output.find("field:"));
    EXPECT_NE(run.output.find("> tap 登录45.png"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("> type 请输入密码 •••••••\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("demo123"), std::string::npos) << "the password shows as dots only";
    EXPECT_NE(run.output.find("[LogonVC > HomeVC]"), std::string::npos) << run.output;
}

// Whatever changes while a command runs (answers, the loading overlay, a banner) is told under
// it, once, whatever the command: a script reads the same each run.
TEST_F(PipedScriptAgainstStandinServiceTest, AScriptReadsTheSameEachRun) {
    const support::TempFolder scratch;
    const std::string picture = (scratch / "same.png").string();
    const std::string script = loginScript("demo", "demo123") + "snap " + picture + "\nwait 3\ntap 排序\nshow\nwait 1\n";
    // The request traces on standard error are left out: they come as the transport writes them.
    auto transcript = [](const std::string& output) {
        std::string kept;
        std::size_t from = 0;
        while (from < output.size()) {
            const auto end = std::min(output.find('\n', from), output.size());
            const std::string line = output.substr(from, end - from);
            if (line.find("======") == std::string::npos) kept += line + "\n";
            from = end + 1;
        }
        return kept;
    };
    const std::string first = transcript(runProgram(script).output);
    EXPECT_EQ(transcript(runProgram(script).output), first);
    const std::string listShown = "screen: 设备列表  [LogonVC > HomeVC]\n";
    EXPECT_NE(after(first, "tap 登录45.png").find(listShown), std::string::npos) << first;
    EXPECT_EQ(first.find(listShown), first.rfind(listShown)) << first;
    EXPECT_NE(after(first, "tap 排序").find("banner (info): 按时间排序"), std::string::npos) << first;
    EXPECT_EQ(after(first, "wait 1").rfind("> wait 1\n(nothing changed)\n", 0), 0u) << first;
}

// The device list's last rows lie under its bottom bar: show marks the row the bar hides, and
// row scrolls the last row as far up as the list goes, where the bar still hides part of it, and
// opens it rather than what the bar holds there.
TEST_F(PipedScriptAgainstStandinServiceTest, TheListsLastRowIsTappedClearOfTheBottomBar) {
    const ProgramRun run = runProgram(loginScript("demo", "demo123") + "wait 3\nshow\nrow 0.7\nshow\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(after(run.output, "show").find("| 货车一号 | 潜伏未定位 [covered]\n"), std::string::npos) << run.output;
    const std::string tapped = after(run.output, "row 0.7");
    EXPECT_NE(tapped.find("alert [tag 1001]: 温馨提示"), std::string::npos) << run.output;
    EXPECT_EQ(tapped.find("添加设备"), std::string::npos) << run.output;
    EXPECT_NE(after(run.output, "show", run.output.find("> row 0.7")).find("| 雅迪电动车 | 2015/06/01 08:00:00 [partly covered]\n"),
              std::string::npos)
        << run.output;
}

// Under a file size limit a picture's write fails as any failed write does: told with its reason,
// the old picture left whole with nothing beside it, and the script goes on.
TEST_F(PipedScriptAgainstStandinServiceTest, ASnapPastTheFileSizeLimitLeavesTheOldPicture) {
    namespace fs = std::filesystem;
    const support::TempFolder scratch;
    const auto& folder = scratch.path();
    const fs::path picture = folder / "old.png";
    std::ofstream(picture) << "the old picture";
    // 16 KiB: room for the transcript, not for the picture.
    const ProgramRun run = runProgram("snap " + picture.string() + "\nshow\n",
                                      {"-c", "ulimit -f 16 && exec \"$0\"", program().string()}, {}, "/bin/bash");
    EXPECT_EQ(run.exitCode, shell::ShellSession::kCommandRefused) << run.output;
    EXPECT_NE(run.output.find("cannot write \"" + picture.string() + "\" (File too large)\n> show\n"), std::string::npos)
        << run.output;
    std::stringstream kept;
    kept << std::ifstream(picture).rdbuf();
    EXPECT_EQ(kept.str(), "the old picture");
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<fs::path>{picture});
}

TEST_F(PipedScriptAgainstStandinServiceTest, AWrongPasswordStaysOnTheLoginScreen) {
    const ProgramRun run = runProgram(loginScript("demo", "nope1") + "wait 3\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("用户名或密码错误！"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("HomeVC"), std::string::npos) << run.output;
}

TEST_F(PipedScriptAgainstStandinServiceTest, AServiceThatPutsAByteOrderMarkFirstIsReadAlike) {
    // Many web stacks put the UTF-8 byte-order mark before every XML answer.
    server.route("/", [this](const standin::ReceivedRequest& request) {
        standin::Reply reply = service.answer(request);
        if (reply.body.starts_with('<')) reply.body.insert(0, "\xEF\xBB\xBF");
        return reply;
    });
    const ProgramRun run = runProgram(loginScript("demo", "demo123") + "wait 3\nshow\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[LogonVC > HomeVC]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("宝马X5"), std::string::npos) << "the device list shows the account's devices\n"
                                                          << run.output;
    EXPECT_EQ(run.output.find("加载失败"), std::string::npos) << run.output;
}

TEST_F(PipedScriptAgainstStandinServiceTest, TraceLinesComeAfterTheCommandThatCausedThem) {
    const ProgramRun run = runProgram(loginScript("demo", "demo123") + "wait 3\n");
    const auto command = run.output.find("> tap 登录45.png");
    const auto trace = run.output.find("userLogin");
    ASSERT_NE(command, std::string::npos) << run.output;
    ASSERT_NE(trace, std::string::npos) << run.output;
    EXPECT_LT(command, trace) << run.output;
}

TEST_F(PipedScriptAgainstStandinServiceTest, HelpAndVersionAnswerWithoutStartingTheProgram) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {{"--help"}, 0, {"usage: tracker", "row SECTION ROW", "slide X VALUE", "settings.conf", "TRACKER_SERVICE_HOST", "TRACKER_WEB_KEY"}},
        {{"--version"}, 0, {"tracker 1.0\n"}},
        {{"--fly"}, 2, {"unknown option \"--fly\"", "usage: tracker"}},
        {{"-h"}, 2, {"unknown option \"-h\"", "usage: tracker [--help | --version]"}},
        {{"--help", "extra"}, 2, {"unknown argument \"extra\"", "usage: tracker"}},
        {{"--version", "--fly"}, 2, {"unknown option \"--fly\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ProgramRun run = runProgram("show\n", c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        for (const auto& text : c.says) EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
        EXPECT_EQ(run.output.find("field:"), std::string::npos) << run.output;
    }
}

// A build that lies outside the source tree finds the images of the tree it was built from; a
// resource folder without its manifest is named at start-up with the variable that sets it.
TEST_F(PipedScriptAgainstStandinServiceTest, TheProgramFindsItsImagesWhereverItsBuildLies) {
    namespace fs = std::filesystem;
    const support::TempFolder scratch;
    const fs::path elsewhere = scratch / "elsewhere";
    fs::create_directories(elsewhere / "tools");
    const fs::path copy = elsewhere / "tools" / "tracker";
    std::error_code linked;
    fs::create_hard_link(program(), copy, linked);
    if (linked) fs::copy_file(program(), copy);

    const ProgramRun found = runProgram(loginScript("demo", "demo123") + "wait 3\n", {}, {{"TRACKER_RESOURCES", ""}}, copy);
    EXPECT_EQ(found.output.find("no view named"), std::string::npos) << found.output;
    EXPECT_NE(found.output.find("[LogonVC > HomeVC]"), std::string::npos) << found.output;
    EXPECT_EQ(found.output.find("TRACKER_RESOURCES"), std::string::npos) << found.output;

    const ProgramRun lost = runProgram("show\n", {}, {{"TRACKER_RESOURCES", elsewhere.string()}});
    const auto named = lost.output.find("resources: no images.manifest in " + elsewhere.string() +
                                        ", so no image is shown; set TRACKER_RESOURCES");
    EXPECT_NE(named, std::string::npos) << lost.output;
    EXPECT_LT(named, lost.output.find("> show")) << lost.output;
}

// A payment key file that cannot serve is named at start-up, before anything is paid.
TEST_F(PipedScriptAgainstStandinServiceTest, APaymentKeyFileThatCannotServeIsNamedAtStartUp) {
    const ProgramRun run = runProgram("show\n", {}, {{"TRACKER_PAYMENT_KIT_PUBLIC_KEY_FILE", "/nonexistent/public.pem"}});
    const auto named = run.output.find("settings: payment_kit_public_key_file holds no public key");
    EXPECT_NE(named, std::string::npos) << run.output;
    EXPECT_LT(named, run.output.find("> show")) << run.output;
}

TEST_F(PipedScriptAgainstStandinServiceTest, AnHourOfWaitingOnTheManualClockTakesNoTimeAndMissesNoRefresh) {
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun run = runProgram(loginScript("solo", "secret2") + "wait 3600\n");
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[LogonVC > TrackingVC]"), std::string::npos) << run.output;

    // The tracking screen asks for its car's place as it loads, as it appears, and every 10 seconds
    // after: 360 refreshes in the hour, the last of which may still be on its way as the script ends.
    std::size_t asks = 0;
    for (const auto& request : server.requests()) {
        if (request.path.ends_with("/selTerGZ")) ++asks;
    }
    EXPECT_GE(asks, 2u + 359u);
    EXPECT_LE(asks, 2u + 360u);
    EXPECT_LT(took, std::chrono::minutes(5)) << "the script waited in real time";
}

TEST_F(PipedScriptAgainstStandinServiceTest, QuittingWhileAnAnswerTricklesLeavesNothingBehind) {
    // The sort's answer never ends: the script ends, and the program quits, while it trickles.
    server.route("/", [this](const standin::ReceivedRequest& request) {
        if (request.body.find("getTerminalB") == std::string::npos) return service.answer(request);
        standin::Reply trickle;
        trickle.body = " ";
        trickle.endless = true;
        trickle.trickle = std::chrono::milliseconds(20);
        return trickle;
    });
    // Real time: the program must quit while the answer still trickles, and on the manual clock the
    // wait would first hold on for that answer until the request deadline.
    const ProgramRun run = runProgram(loginScript("demo", "demo123") + "wait 2\ntap 排序\nwait 0.3\n", {},
                                      {{"TRACKER_SHELL_CLOCK", "real"}});
    // A sanitized build's leak check turns anything left behind at exit into a failed exit.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[LogonVC > HomeVC]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("> tap 排序"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("加载失败"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tracker::testing
