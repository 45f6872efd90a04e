#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "StandinServiceFixture.h"
#include "support/TestKeyPair.h"
#include "shell/ShellSession.h"

namespace tracker::testing {
namespace {

// A device's information, editing and transfer as a person uses them: the program of this build
// run with a piped script against the stand-in service of this test.
class DeviceAdministrationThroughTheShellTest : public StandinServiceFixture {
protected:
    // Logs in and opens the device tab of an electric device.
    static std::string openDeviceTab(const std::string& name, const std::string& password,
                                     const std::string& device) {
        // Each wait lets the answers to the step before it arrive before the next command acts on
        // that screen.
        return loginScript(name, password) + "wait 3\nrow " + device + "\nwait 2\ntap #113\nwait 2\n";
    }
};

TEST_F(DeviceAdministrationThroughTheShellTest, EditsAndTransfersAnElectricDevice) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(openDeviceTab("demo", "demo123", "小电驴") +
                                      "show\n"
                                      "tap 编辑\n"
                                      "type 小电驴 小电驴二号\n"
                                      "type 车库 \"A & B\"\n"
                                      "tap 保存\n"
                                      "alert 确定\n"
                                      "wait 2\n"
                                      "show\n"
                                      "tap #110\n"
                                      "tap 设备转移\n"
                                      "wait 2\n"
                                      "tap 请选择\n"
                                      "tap 完成\n"
                                      "show\n"
                                      "tap 转移\n"
                                      "alert 确定\n"
                                      "wait 2\n");
    const std::string& transcript = run.output;
    // The run ends with the shell's refused-command status rather than 0, so a command in this
    // script is expected to be refused while the rest of the transcript is still checked.
    EXPECT_EQ(run.exitCode, shell::ShellSession::kCommandRefused) << transcript;

    // The first show comes before the edit, so these are the rows as loaded: the SIM label, its
    // number and the model string.
    const std::string rows = after(transcript, "show");
    EXPECT_NE(rows.find("SIM卡："), std::string::npos) << transcript;
    EXPECT_NE(rows.find("13800000000"), std::string::npos) << rows;
    EXPECT_NE(rows.find("ZU02REDAR(1.0)"), std::string::npos) << rows;

    // The first alert confirmation in the script is the save's, so the success banner is searched
    // for from there on.
    const auto saved = transcript.find("> alert 确定\n");
    ASSERT_NE(saved, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("banner (info): 修改成功", saved), std::string::npos) << transcript;
    // The show after the save reads the fields back; the value typed in quotes, with spaces and an
    // ampersand, must come back whole.
    const std::string readBack = after(transcript, "show", saved);
    EXPECT_NE(readBack.find("小电驴二号"), std::string::npos) << readBack;
    EXPECT_NE(readBack.find("A & B"), std::string::npos) << readBack;

    const auto moved = transcript.find("> tap 转移\n");
    ASSERT_NE(moved, std::string::npos) << transcript;
    // The show right after 完成 must name demo_shop, the receiving account the sheet set, before 转移
    // is tapped.
    EXPECT_NE(after(transcript, "show", transcript.find("> tap 完成\n")).find("demo_shop"), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("banner (info): 设备转移成功", moved), std::string::npos) << transcript;
}

TEST_F(DeviceAdministrationThroughTheShellTest, TheExperienceAccountMayNotEdit) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    // Its one device opens at the login, without a list.
    const ProgramRun run = runProgram(loginScript("ebike", "ebike123") + "wait 3\ntap #113\nwait 2\ntap 编辑\n");
    // The refusal is the app's own error banner, not a refused shell command, so the run still
    // ends with 0.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(after(run.output, "tap 编辑").find("banner (error): 体验账户不能编辑设备"), std::string::npos)
        << run.output;
}

// A renewal of an IoT card's SMS pack, paid through the payment kit: an order signed with the
// merchant key the kit checks is paid; one signed with another key is refused without a dialog.
TEST_F(DeviceAdministrationThroughTheShellTest, PaysAnSmsPackAndATamperedOrderIsRefused) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    // Key files are trusted only in a folder no one else may write.
    const std::filesystem::path folder = support::TestKeyPair::keyFolder();
    // With an empty folder the key file paths would be relative to the working folder, so the test
    // stops here.
    ASSERT_FALSE(folder.empty());
    // The merchant pair signs the order; the other pair's public key, given to the kit, does not
    // match that signature.
    const auto merchant = support::TestKeyPair::generate();
    const auto other = support::TestKeyPair::generate();
    const auto keyFile = folder / "merchant.pem";
    const auto kitKeyFile = folder / "kit.pem";
    // Only the merchant's private key is written here; the same file serves both runs.
    std::ofstream(keyFile) << merchant.privatePem;
    const std::string script = loginScript("demo", "demo123") +
                               "wait 3\ntype 请输入终端名 雅迪\ntap #1100\nwait 2\nrow 雅迪电动车\nwait 2\ntap #113\nwait 2\n"
                               "row 短信剩余数：\n"
                               "wait 1\n"
                               "tap 计：10元\n"
                               "tap SMSTwoHundredNO.jpg\n"
                               "tap 确认充值\n"
                               "wait 2\n"
                               "show\n";
    // Each call rewrites kit.pem before starting the program, so the second run reads the other
    // key; the environment gives the merchant's details and the paths of both key files.
    const auto pay = [&](const std::string& kitKey) {
        std::ofstream(kitKeyFile) << kitKey;
        return runProgram(script, {},
                          {{"TRACKER_MERCHANT_PARTNER", "2088000000000001"},
                           {"TRACKER_MERCHANT_SELLER", "shop@example.com"},
                           {"TRACKER_MERCHANT_SHOW_URL", "m.pay.example.com"},
                           {"TRACKER_MERCHANT_PRIVATE_KEY_FILE", keyFile.string()},
                           {"TRACKER_PAYMENT_KIT_PUBLIC_KEY_FILE", kitKeyFile.string()}});
    };
    const ProgramRun paid = pay(merchant.publicPem);
    // Both runs end with the refused-command status, so the payment's outcome is judged from the
    // screen after 确认充值, not from the exit code.
    EXPECT_EQ(paid.exitCode, shell::ShellSession::kCommandRefused) << paid.output;
    EXPECT_NE(after(paid.output, "show", paid.output.find("> tap 确认充值\n")).find("支付成功！"), std::string::npos)
        << paid.output;

    const ProgramRun refused = pay(other.publicPem);
    EXPECT_EQ(refused.exitCode, shell::ShellSession::kCommandRefused) << refused.output;
    const std::string screen = after(refused.output, "show", refused.output.find("> tap 确认充值\n"));
    // With the mismatched key no result screen opens and the confirm button stays on screen.
    EXPECT_EQ(screen.find("支付结果"), std::string::npos) << refused.output;
    EXPECT_NE(screen.find("确认充值"), std::string::npos) << refused.output;
    // Removes both key files and their folder after the two runs.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tracker::testing
