// Writes sample pictures for trying the code scanner through the shell's "camera" and "photo":
//   tracker-sample-codes OUTPUT_FOLDER
// imei-qr.png (a QR code), imei-code128.png (a Code 128 code), each of a stock device's IMEI of
// the stand-in service, and blank.png (no code): portrait frames as a phone's camera sees them,
// the code in the middle, where the scanner reads.
#include <filesystem>
#include <iostream>
#include <optional>

#include "samples/CodePicture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_FOLDER\n";
        return 2;
    }
    using tracker::samples::CodePicture;
    using platform::kits::CodeType;
    const std::filesystem::path output(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(output, error);
    constexpr int kWidth = 640, kHeight = 1136;
    const auto framed = [](std::optional<platform::ui::Image> code) -> std::optional<platform::ui::Image> {
        if (!code) return std::nullopt;
        const double width = code->pixelWidth(), height = code->pixelHeight();
        return CodePicture::onCanvas(kWidth, kHeight,
                                     {{*code, {(kWidth - width) / 2, (kHeight - height) / 2, width, height}}});
    };
    const auto qr = framed(CodePicture::code(CodeType::QR, "868120009000001", 360, 360));
    const auto bars = framed(CodePicture::code(CodeType::Code128, "868120009000002", 480, 160));
    const auto blank = CodePicture::onCanvas(kWidth, kHeight, {});
    const bool written = qr && qr->writePng(output / "imei-qr.png") && bars &&
                         bars->writePng(output / "imei-code128.png") && blank && blank->writePng(output / "blank.png");
    if (!written) {
        std::cerr << "cannot write the samples into " << output.string() << "\n";
        return 1;
    }
    return 0;
}
