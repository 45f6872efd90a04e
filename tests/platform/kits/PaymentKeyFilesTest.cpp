#include "platform/kits/PaymentKeyFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/LogCapture.h"
#include "support/TestKeyPair.h"

namespace platform::kits {
namespace {

// Each key file of the payment settings that cannot serve is named by its setting, with what
// follows from it; a file's own fault is named with its path. Files that serve, and files not
// set, say nothing.
TEST(PaymentKeyFilesTest, AKeyFileThatCannotServeIsNamedByItsSetting) {
    static const auto keys = support::TestKeyPair::generate();
    const auto folder = support::TestKeyPair::keyFolder();
    const auto file = [&folder](const std::string& name, const std::string& content) {
        std::ofstream(folder / name) << content;
        std::filesystem::permissions(folder / name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return (folder / name).string();
    };
    const std::string privateKey = file("private.pem", keys.privatePem);
    const std::string publicKey = file("public.pem", keys.publicPem);
    const std::string garbage = file("garbage.pem", "-----BEGIN PRIVATE KEY-----\nnot a key\n");
    const std::string missing = (folder / "missing.pem").string();
    const std::string noPrivateKey =
        "settings: merchant_private_key_file holds no private key that signs; payment refuses to start";
    const std::string noPublicKey = "settings: payment_kit_public_key_file holds no public key; every order is refused";

    struct Case {
        std::vector<std::pair<std::string, std::string>> settings;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"merchant_private_key_file", privateKey}, {"payment_kit_public_key_file", publicKey}}, {}},
        {{{"merchant_private_key_file", garbage}}, {noPrivateKey}},
        {{{"merchant_private_key_file", publicKey}}, {noPrivateKey}},
        {{{"merchant_private_key_file", missing}}, {"key file: " + missing + " does not exist; not used", noPrivateKey}},
        // The key given directly is the one used: its file is not read.
        {{{"merchant_private_key_file", missing}, {"merchant_private_key", keys.privatePem}}, {}},
        {{{"payment_kit_public_key_file", garbage}}, {noPublicKey}},
        {{{"payment_kit_public_key_file", privateKey}}, {noPublicKey}},
        {{{"payment_kit_public_key_file", missing}}, {"key file: " + missing + " does not exist; not used", noPublicKey}},
    };
    for (const auto& c : cases) {
        Settings config;
        std::string trace;
        for (const auto& [name, value] : c.settings) {
            ASSERT_TRUE(config.set(name, value)) << name;
            trace += name + "=" + (name == "merchant_private_key" ? "(key)" : value) + " ";
        }
        SCOPED_TRACE(trace);
        LogCapture log;
        reportPaymentKeyFiles(config);
        EXPECT_EQ(log.lines(), c.lines);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform::kits
