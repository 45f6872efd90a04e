#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"
#include "platform/kits/CodeReader.h"
#include "platform/ui/Image.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

// An account not bound to WeChat chooses the WeChat alarm channel of its device: the program of
// this build, run with a piped script against the stand-in service of this test, offers the
// binding, shows the service's code and saves it to the album.
class WeChatBindingThroughTheShellTest : public StandinServiceFixture {};

TEST_F(WeChatBindingThroughTheShellTest, TheWeChatChannelLeadsAnUnboundAccountToItsCodeInTheAlbum) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const support::TempFolder scratch;
    const auto home = scratch / "home";
    const ProgramRun run = runProgram(loginScript("demo", "demo123") +
                                          "wait 3\n"
                                          "type 请输入终端名 雅迪\n"
                                          "tap #1100\n"
                                          "wait 2\n"
                                          "row 雅迪电动车\n"
                                          "wait 2\n"
                                          "tap #112\n"
                                          "wait 1\n"
                                          "row 0.0\n"
                                          "tap #21\n"
                                          "alert 确定\n"
                                          "tap #1\n"
                                          "wait 13\n"
                                          "row 0.0\n"
                                          "tap #22\n"
                                          "alert 确定\n"
                                          "wait 13\n"
                                          "alert 确定\n"
                                          "wait 2\n"
                                          "show\n"
                                          "press qr code\n"
                                          "alert 确定\n"
                                          "wait 1\n",
                                      {}, {{"TRACKER_HOME", home.string()}});
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;

    // The channel goes out only once the service has said the account is unbound.
    const std::string confirmed = after(transcript, "alert 确定", transcript.find("> tap #22\n"));
    EXPECT_NE(confirmed.find("selWXBD"), std::string::npos) << transcript;
    const auto waited = transcript.find("> wait 13\n", transcript.find("> tap #22\n"));
    const std::string stored = after(transcript, "wait 13", waited);
    EXPECT_NE(stored.find("commUpStat"), std::string::npos) << transcript;
    EXPECT_NE(stored.find("alert [tag 501]: 温馨提示 / 该账号还未绑定微信，是否绑定微信？ {取消 | 确定}"),
              std::string::npos)
        << transcript;

    // "确定" fetches the code and opens the binding screen with its picture.
    const std::string binding = after(transcript, "show", waited);
    EXPECT_NE(binding.find("title: 公众号二维码"), std::string::npos) << transcript;
    EXPECT_NE(binding.find("image: picture "), std::string::npos) << binding;
    EXPECT_NE(binding.find("button: 跳转至微信"), std::string::npos) << binding;

    // A long press asks, and the album takes the code.
    EXPECT_NE(after(transcript, "press qr code").find("alert [tag 100]: 温馨提示 / 是否保存图片到相册？"),
              std::string::npos)
        << transcript;
    EXPECT_NE(after(transcript, "alert 确定", transcript.find("> press qr code\n"))
                  .find("alert [tag 101]: 温馨提示 / 成功保存到相册！"),
              std::string::npos)
        << transcript;
    const auto saved = platform::ui::Image::fromFile(home / "Album" / "IMG_1.png");
    ASSERT_TRUE(saved) << transcript;
    const auto codes = platform::kits::CodeReader::read(*saved, {platform::kits::CodeType::QR});
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes.front().stringValue, "wxbd:1001");
}

}  // namespace
}  // namespace tracker::testing
