#include "shell/ProgramEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/RunLoop.h"
#include "shared/SaveSequence.h"
#include "shell/ConsoleShell.h"
#include "shell/InputLines.h"
#include "shell/ShellSession.h"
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

    SaveSequence::Send save(const std::string& value) {
        return [this, value](SaveSequence::Done done) {
            sent.push_back(value);
            if (answering) {
                loop.post(std::move(done));
            } else {
                answers.push_back(std::move(done));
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

    platform::RunLoop loop{std::make_shared<platform::ManualClock>()};
    support::FlushHookBuffer output;
    std::ostream out{&output};
    ProgramEnd end{loop, out, std::chrono::seconds(10)};
    std::shared_ptr<SaveSequence> fence = std::make_shared<SaveSequence>();
    std::shared_ptr<SaveSequence> details = std::make_shared<SaveSequence>();
    std::vector<std::string> sent;
    std::vector<SaveSequence::Done> answers;
    bool answering = false;
};

TEST_F(ProgramEndTest, SendsTheWaitingSaveInItsTurnAndWaitsForEveryAnswer) {
    output.onFlush = [this] { answerEverySave(); };
    end.request();
    EXPECT_EQ(end.finish(), 0) << said();
    EXPECT_EQ(said(),
              "ending: waiting for the answers of 3 saves (quit again, or Ctrl-C, to end at once):\n"
              "  宝马X5: fence alarm off (on its way)\n"
              "  宝马X5: fence alarm on (waiting its turn)\n"
              "  小电驴: name 小电驴乙 (on its way)\n"
              "ending: every save was answered\n");
    EXPECT_EQ(sent, (std::vector<std::string>{"aco=0", "tname=小电驴乙", "aco=1"}));
}

// Asked again while it waits, the end comes at once and names the user's choices the service may
// not hold: not the alarm's first save, which the user has replaced.
TEST_F(ProgramEndTest, ASecondRequestEndsAtOnceNamingTheChoicesTheServiceMayNotHold) {
    output.onFlush = [this] { end.request(); };
    end.request();
    EXPECT_EQ(end.finish(), 1);
    EXPECT_THAT(said(), HasSubstr(" (on its way)\n"
                                  "ending at once; the service may not hold:\n"
                                  "  宝马X5: fence alarm on\n"
                                  "  小电驴: name 小电驴乙\n"));
    EXPECT_EQ(sent, (std::vector<std::string>{"aco=0", "tname=小电驴乙"})) << "nothing goes out of turn";
}

TEST_F(ProgramEndTest, WaitsNoLongerThanItsBound) {
    ProgramEnd impatient{loop, out, platform::Duration::zero()};
    impatient.request();
    EXPECT_EQ(impatient.finish(), 1);
    EXPECT_THAT(said(), HasSubstr("ending: no answer in time; the service may not hold:\n"
                                  "  宝马X5: fence alarm on\n"));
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
    support::InputPipe input;
    InputLines lines{input.reading()};
    std::istringstream unused;
    // The shell's transcript apart from the end's words, whose flush the tests watch.
    std::ostringstream transcript;
    ConsoleShell shell{unused, transcript, {.echo = true, .wait = {}}};
    ShellSession session{shell, lines, end};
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
    EXPECT_THAT(said(), HasSubstr("ending: every save was answered\n"));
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
    EXPECT_EQ(session.runAtTerminal(loop), 1) << said();
    EXPECT_THAT(said(), HasSubstr("ending: no more commands; quit again, or Ctrl-C, to end at once\n"));
    EXPECT_THAT(said(), HasSubstr("ending at once; the service may not hold:\n  宝马X5: fence alarm on\n"));
}

// The end of the input after quit (a terminal's Ctrl-D) is no second end.
TEST_F(ShellSessionTest, TheEndOfTheInputAfterQuitAtATerminalLetsTheEndWait) {
    input.write("quit\n");
    input.closeWriting();
    output.onFlush = [this] {
        while (!lines.ended()) std::this_thread::yield();
        answerEverySave();
    };
    EXPECT_EQ(session.runAtTerminal(loop), 0) << said();
    EXPECT_EQ(sent.back(), "aco=1");
}

}  // namespace
}  // namespace tracker::shell
