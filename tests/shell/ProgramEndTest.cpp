#include "shell/ProgramEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/RunLoop.h"
#include "service/ledger/ChangeLedger.h"
#include "service/ledger/LedgerWrite.h"
#include "shared/SaveSequence.h"
#include "shell/ConsoleShell.h"
#include "shell/InputLines.h"
#include "shell/LineEditor.h"
#include "shell/ShellSession.h"
#include "support/FreshLedger.h"
#include "support/ProgramEndInput.h"

namespace tracker::shell {
namespace {

using ::testing::HasSubstr;

// Saves of two devices not yet answered when the program ends: 宝马X5's fence alarm switched off
// (on its way) and on again (waiting its turn), and 小电驴's new name (on its way).
class ProgramEndTest : public ::testing::Test {
protected:
    ProgramEndTest() {
        fence->submit("alarm", "宝马X5: fence alarm off", save("aco=0"));
        fence->submit("alarm", "宝马X5: fence alarm on", save("aco=1"));
        details->submit("upTerInfo", "小电驴: name 小电驴乙", save("tname=小电驴乙"));
    }

    // A save writes as the routes do: enrolled in its change, and taken when answered.
    SaveSequence::Send save(const std::string& value) {
        return [this, value](SaveSequence::Done done) {
            sent.push_back(value);
            std::function<void()> answer = [write = LedgerWrite("upTerInfo", {}), done] {
                write.answered(Change::Outcome::taken, done);
            };
            if (answering) {
                loop.post(std::move(answer));
            } else {
                answers.push_back(std::move(answer));
            }
        };
    }
    // From now on every save is answered, as the transport answers: posted to the loop.
    void answerEverySave() {
        answering = true;
        for (auto& answer : answers) loop.post(std::move(answer));
        answers.clear();
    }
    std::string said() const { return output.str(); }

    support::FreshLedger freshLedger;
    platform::RunLoop loop{std::make_shared<platform::ManualClock>()};
    support::FlushHookBuffer output;
    std::ostream out{&output};
    // The end's wait lets the loop's own time pass, as the shell's wait on a manual clock does.
    std::function<void(platform::Duration)> wait = [this](platform::Duration step) { loop.advance(step); };
    ProgramEnd end{loop, out, std::chrono::seconds(10), [this](platform::Duration step) { wait(step); }};
    std::shared_ptr<SaveSequence> fence = std::make_shared<SaveSequence>("X5 fence");
    std::shared_ptr<SaveSequence> details = std::make_shared<SaveSequence>("X5 details");
    std::vector<std::string> sent;
    std::vector<std::function<void()>> answers;
    bool answering = false;
};

TEST_F(ProgramEndTest, SendsTheWaitingSaveInItsTurnAndWaitsForEveryAnswer) {
    output.onFlush = [this] { answerEverySave(); };
    end.request();
    EXPECT_EQ(end.finish(), 0) << said();
    EXPECT_EQ(said(),
              "ending: waiting for the answers of 3 changes (quit again, or Ctrl-C, to end at once):\n"
              "  宝马X5: fence alarm off (on its way)\n"
              "  宝马X5: fence alarm on (waiting its turn)\n"
              "  小电驴: name 小电驴乙 (on its way)\n"
              "ending: the service took every change\n");
    EXPECT_EQ(sent, (std::vector<std::string>{"aco=0", "tname=小电驴乙", "aco=1"}));
}

// Asked again while it waits, the end comes at once and names the user's choices the service may
// not hold: not the alarm's first save, which the user has replaced.
TEST_F(ProgramEndTest, ASecondRequestEndsAtOnceNamingTheChoicesTheServiceMayNotHold) {
    output.onFlush = [this] { end.request(); };
    end.request();
    const auto asked = loop.now();
    EXPECT_EQ(end.finish(), 1);
    EXPECT_EQ(loop.now(), asked) << "no time passes";
    EXPECT_THAT(said(), HasSubstr(" (on its way)\n"
                                  "ending at once; the service may not hold:\n"
                                  "  宝马X5: fence alarm on\n"
                                  "  小电驴: name 小电驴乙\n"));
    EXPECT_EQ(sent, (std::vector<std::string>{"aco=0", "tname=小电驴乙"})) << "nothing goes out of turn";
}

// The bound is the loop's time, whatever clock it runs on.
TEST_F(ProgramEndTest, WaitsNoLongerThanItsBound) {
    const auto asked = loop.now();
    end.request();
    EXPECT_EQ(end.finish(), 1);
    EXPECT_EQ(loop.now() - asked, std::chrono::seconds(10));
    EXPECT_THAT(said(), HasSubstr("ending: no answer in time; the service may not hold:\n"
                                  "  宝马X5: fence alarm on\n"));
}

// A change the service refused, or that never reached it, is named once every answer is in,
// also one that ended before the end was asked for; a later choice of the same setting that the
// service took is not.
TEST_F(ProgramEndTest, NamesTheChangesTheServiceRefusedOrLost) {
    {
        auto lost = ChangeLedger::open("upOrAddCS 7", "宝马X5: overspeed alarm");
        lost->answered(lost->sending("upOrAddCS"), Change::Outcome::lost);
        auto retaken = ChangeLedger::open("upOrAddQY 7", "宝马X5: area alarm");
        retaken->answered(retaken->sending("upOrAddQY"), Change::Outcome::refused);
    }
    // Dropped unsent, as a save whose read failed is.
    ChangeLedger::within(ChangeLedger::open("upOrAddQY 7", "宝马X5: area alarm again"), [this] {
        details->submit("upTerInfo", "", [](SaveSequence::Done) {});
    });
    output.onFlush = [this] {
        answerEverySave();
        loop.post([] {
            auto refused = ChangeLedger::open("upBtnWL 7", "宝马X5: fence alarm on");
            refused->answered(refused->sending("upBtnWL"), Change::Outcome::refused);
        });
    };
    end.request();
    EXPECT_EQ(end.finish(), 1);
    EXPECT_THAT(said(), HasSubstr("ending; the service may not hold:\n"
                                  "  宝马X5: overspeed alarm (not sent or lost)\n"
                                  "  宝马X5: area alarm again (not sent or lost)\n"
                                  "  宝马X5: fence alarm on (refused)\n"));
}

TEST_F(ProgramEndTest, WithEverySaveAnsweredTheEndSaysNothing) {
    answerEverySave();
    loop.runUntilIdle();
    end.request();
    EXPECT_EQ(end.finish(), 0);
    EXPECT_EQ(said(), "");
}

class ShellSessionTest : public ProgramEndTest {
protected:
    // A second quit or signal comes from another thread: the end's wait lets no time pass before
    // something is posted (the bound is for a failing test only).
    ShellSessionTest() {
        wait = [this](platform::Duration) { loop.waitForPost(std::chrono::steady_clock::now() + std::chrono::seconds(20)); };
    }

    support::InputPipe input;
    InputLines lines{input.reading()};
    std::istringstream unused;
    // The shell's transcript apart from the end's words, whose flush the tests watch.
    std::ostringstream transcript;
    ConsoleShell shell{unused, transcript, {.echo = true, .wait = {}}};
    ShellSession session{shell, lines, end};
    // At a terminal: the editor reads the same input; what it shows is of no matter here.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> typed{fdopen(dup(input.reading()), "r"), std::fclose};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> shown{std::tmpfile(), std::fclose};
    LineEditor editor{typed.get(), shown.get(), shown.get()};
};

// How a script ends.
enum class Ending { quit, endOfInput, sigterm };

class ScriptEndingTest : public ShellSessionTest, public ::testing::WithParamInterface<Ending> {};

// A script ends with quit, the end of its input or SIGTERM while it waits for its next line:
// each way the waiting save goes out and the end waits for every answer; nothing after quit runs.
TEST_P(ScriptEndingTest, SendsTheWaitingSavesAndWaitsForTheirAnswers) {
    switch (GetParam()) {
        case Ending::quit: input.write("quit\nshow\n"); break;
        case Ending::endOfInput: input.closeWriting(); break;
        case Ending::sigterm: std::raise(SIGTERM); break;
    }
    output.onFlush = [this] { answerEverySave(); };
    EXPECT_EQ(session.runScript(), 0) << said();
    EXPECT_THAT(said(), HasSubstr("ending: the service took every change\n"));
    EXPECT_EQ(sent.back(), "aco=1");
    EXPECT_EQ(transcript.str().find("> show"), std::string::npos) << transcript.str();
}

std::string endingName(const ::testing::TestParamInfo<Ending>& info) {
    switch (info.param) {
        case Ending::quit: return "Quit";
        case Ending::endOfInput: return "EndOfInput";
        case Ending::sigterm: return "Sigterm";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Endings, ScriptEndingTest, ::testing::Values(Ending::quit, Ending::endOfInput, Ending::sigterm),
                         endingName);

TEST_F(ShellSessionTest, ASecondSignalWhileTheEndWaitsEndsAtOnce) {
    output.onFlush = [] { std::raise(SIGINT); };
    std::raise(SIGTERM);
    EXPECT_EQ(session.runScript(), 1) << said();
    EXPECT_THAT(said(), HasSubstr("ending at once; the service may not hold:\n  宝马X5: fence alarm on\n"));
}

// At a terminal the end still reads the user's lines: a command is not run, and a second quit
// ends at once.
TEST_F(ShellSessionTest, ASecondQuitAtATerminalEndsAtOnce) {
    input.write("quit\nshow\n");
    output.onFlush = [this] { output.onFlush = [this] { input.write("quit\n"); }; };
    EXPECT_EQ(session.runAtTerminal(loop, editor), 1) << said();
    EXPECT_THAT(said(), HasSubstr("ending: no more commands; quit again, or Ctrl-C, to end at once\n"));
    EXPECT_THAT(said(), HasSubstr("ending at once; the service may not hold:\n  宝马X5: fence alarm on\n"));
}

// The end of the input after quit (a terminal's Ctrl-D) is no second end.
TEST_F(ShellSessionTest, TheEndOfTheInputAfterQuitAtATerminalLetsTheEndWait) {
    input.write("quit\n");
    input.closeWriting();
    output.onFlush = [this] {
        while (!editor.closed()) {
            loop.waitForPost(std::chrono::steady_clock::now() + std::chrono::seconds(20));
            loop.runUntilIdle();
        }
        answerEverySave();
    };
    EXPECT_EQ(session.runAtTerminal(loop, editor), 0) << said();
    EXPECT_EQ(sent.back(), "aco=1");
}

}  // namespace
}  // namespace tracker::shell
