#pragma once

#include <string>

namespace support {

// A fresh RSA key pair for a test, as PEM texts: the private key in PKCS#8 form, the public
// key as SubjectPublicKeyInfo.
struct TestKeyPair {
    std::string privatePem;
    std::string publicPem;

    static TestKeyPair generate();
};

}  // namespace support
