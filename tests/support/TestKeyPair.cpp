/*
 * Generates a 1024-bit RSA key pair with OpenSSL's encoder API and makes a private folder for key
 * files under the test's temporary folder.
 */
#include "support/TestKeyPair.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace support {

namespace {

// Returns an empty string when encoding fails; the buffer is freed either way.
std::string pemOf(EVP_PKEY* key, int selection, const char* structure) {
    OSSL_ENCODER_CTX* ctx = OSSL_ENCODER_CTX_new_for_pkey(key, selection, "PEM", structure, nullptr);
    unsigned char* data = nullptr;
    size_t length = 0;
    std::string pem;
    if (OSSL_ENCODER_to_data(ctx, &data, &length) == 1) pem.assign(reinterpret_cast<char*>(data), length);
    OSSL_ENCODER_CTX_free(ctx);
    OPENSSL_free(data);
    return pem;
}

}  // namespace

TestKeyPair TestKeyPair::generate() {
    EVP_PKEY* key = EVP_RSA_gen(1024);
    // Both PEM texts come from the one key: private as PrivateKeyInfo, public as
    // SubjectPublicKeyInfo.
    TestKeyPair pair{pemOf(key, EVP_PKEY_KEYPAIR, "PrivateKeyInfo"),
                     pemOf(key, EVP_PKEY_PUBLIC_KEY, "SubjectPublicKeyInfo")};
    EVP_PKEY_free(key);
    return pair;
}

std::filesystem::path TestKeyPair::keyFolder() {
    std::string pattern = std::filesystem::path(::testing::TempDir()) / "keys-XXXXXX";
    // An empty path means the folder could not be made; mkdtemp creates it with mode 0700.
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace support
