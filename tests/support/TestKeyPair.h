#pragma once

#include <filesystem>
#include <string>

namespace support {

// A fresh RSA key pair for a test, as PEM texts: the private key in PKCS#8 form, the public
// key as SubjectPublicKeyInfo.
struct TestKeyPair {
    std::string privatePem;
    std::string publicPem;

    static TestKeyPair generate();
    // A new folder of the test's own that no one else may write, where key files are trusted.
    static std::filesystem::path keyFolder();
};

}  // namespace support
