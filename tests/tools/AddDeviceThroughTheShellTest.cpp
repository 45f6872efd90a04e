#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"
#include "samples/CodePicture.h"
#include "shell/ShellSession.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

// Adding devices as a person does: the program of this build run with a piped script against
// the stand-in service of this test, with code pictures shown to its camera and album.
class AddDeviceThroughTheShellTest : public StandinServiceFixture {
protected:
    // Members are ready here, so the folder exists: each picture is a 640 by 1136 canvas, with the
    // code drawn at the size of its rect, 480 by 160 at (80, 488) for the bar code and 360 by 360
    // at (140, 388) for the QR code.
    AddDeviceThroughTheShellTest() {
        using platform::kits::CodeType;
        const auto framed = [](CodeType type, const std::string& text, platform::ui::Rect at) {
            auto code = samples::CodePicture::code(type, text, static_cast<int>(at.width), static_cast<int>(at.height));
            return samples::CodePicture::onCanvas(640, 1136, {{*code, at}});
        };
        framed(CodeType::Code128, "868120009000002", {80, 488, 480, 160})->writePng(folder / "bars.png");
        framed(CodeType::QR, "868120009000003", {140, 388, 360, 360})->writePng(folder / "qr.png");
        samples::CodePicture::onCanvas(640, 1136, {})->writePng(folder / "blank.png");
    }
    std::string picture(const char* name) const { return (folder / name).string(); }

    // Declared before folder, so the reference binds to an already built TempFolder.
    const support::TempFolder scratch;
    const std::filesystem::path& folder = scratch.path();
};

TEST_F(AddDeviceThroughTheShellTest, AddsByTypingByCameraAndByAlbumAndSeesThemListed) {
    // Without the built program the test stops here and names the path it looked for.
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    // Binds what the form holds, then opens the add-device screen again from the list.
    const std::string bindAndReopen = "tap 完成\nwait 1\nalert 确定\nwait 1\ntap #4\n";
    const ProgramRun run = runProgram(loginScript("demo", "demo123") + "wait 3\ntap #4\n" +
                                      "type 扫一扫添加或手动输入IMEI编号 868120009000001\n"
                                      "type 请输入设备名称:可用车牌号 新车一号\n" +
                                      bindAndReopen +
                                      "tap 扫一扫\n"
                                      "camera " + picture("blank.png") + "\n"
                                      "camera " + picture("bars.png") + "\n"
                                      "alert 添加设备\n" +
                                      bindAndReopen +
                                      "tap 扫一扫\n"
                                      "tap qrcode_scan_btn_photo_down\n"
                                      "photo " + picture("qr.png") + "\n"
                                      "alert 确定\n" +
                                      bindAndReopen +
                                      "back\n"
                                      "wait 1\n"
                                      "show\n"
                                      "camera " + picture("missing.png") + "\n"
                                      "camera " + picture("qr.png") + "\n"
                                      "photo " + picture("qr.png") + "\n");
    const std::string& transcript = run.output;
    // The script ends with commands that have nothing to act on, and the run is expected to report
    // kCommandRefused.
    EXPECT_EQ(run.exitCode, shell::ShellSession::kCommandRefused) << transcript;
    // The blank canvas must give no code, so the camera stays open for the bar-code picture that
    // follows.
    EXPECT_NE(after(transcript, "camera " + picture("blank.png")).find("no code"), std::string::npos) << transcript;
    const std::string bars = after(transcript, "camera " + picture("bars.png"));
    EXPECT_NE(bars.find("read Code 128 \"868120009000002\""), std::string::npos) << transcript;
    EXPECT_NE(bars.find("扫描结果 / IMEI:868120009000002"), std::string::npos) << transcript;
    EXPECT_NE(after(transcript, "photo " + picture("qr.png")).find("read QR \"868120009000003\""), std::string::npos)
        << transcript;
    std::size_t bound = 0;
    // Searching again from one past each hit counts every bind-success alert once; one per device
    // gives 3.
    for (auto at = transcript.find("\nalert [tag 1005]: 绑定成功"); at != std::string::npos;
         at = transcript.find("\nalert [tag 1005]: 绑定成功", at + 1)) {
        ++bound;
    }
    EXPECT_EQ(bound, 3u) << transcript;
    const std::string list = after(transcript, "show");
    for (const char* name : {"新车一号", "b-000002", "b-000003"}) EXPECT_NE(list.find(name), std::string::npos) << list;
    // Without the scanner open, neither its camera nor its picker takes a picture, nor looks at the
    // file.
    EXPECT_NE(after(transcript, "camera " + picture("missing.png")).find("no camera is open"), std::string::npos)
        << transcript;
    // Later lookups start where the show command was echoed, skipping the same pictures' earlier
    // use while the scanner was open.
    const auto closed = transcript.find("> show\n");
    EXPECT_NE(after(transcript, "camera " + picture("qr.png"), closed).find("no camera is open"), std::string::npos)
        << transcript;
    EXPECT_NE(after(transcript, "photo " + picture("qr.png"), closed).find("no photo picker is open"),
              std::string::npos)
        << transcript;
}

}  // namespace
}  // namespace tracker::testing
