// Writes sample pictures for trying the code scanner through the shell's "camera" and "photo":
//   tracker-sample-codes OUTPUT_FOLDER
// imei-qr.png (a QR code), imei-code128.png (a Code 128 code) and blank.png (no code), each of
// a stock device's IMEI of the stand-in service.
#include <filesystem>
#include <iostream>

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
    const auto qr = CodePicture::code(CodeType::QR, "868120009000001", 300, 300);
    const auto bars = CodePicture::code(CodeType::Code128, "868120009000002", 360, 120);
    const auto blank = CodePicture::onCanvas(300, 300, {});
    const bool written = qr && qr->writePng(output / "imei-qr.png") && bars &&
                         bars->writePng(output / "imei-code128.png") && blank && blank->writePng(output / "blank.png");
    if (!written) {
        std::cerr << "cannot write the samples into " << output.string() << "\n";
        return 1;
    }
    return 0;
}
