#include "platform/crypto/Digest.h"

#include <gtest/gtest.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <string>

namespace platform::crypto {
namespace {

struct DigestCase {
    std::string text;
    std::string md5;
    std::string sha1;
};

TEST(DigestTest, KnownVectorsInUppercaseHex) {
    const DigestCase cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"短信充值", "DFF2D87A757E0233B27F5E6CA1CD91D6", "11060D46C276D439D6222C5801DD288C0A956BCC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(md5Hex(c.text), c.md5) << c.text;
        EXPECT_EQ(sha1Hex(c.text), c.sha1) << c.text;
    }
}

TEST(DigestTest, HashesOnlyUpToFirstZeroByte) {
    const std::string withZero("ab\0cd", 5);
    EXPECT_EQ(md5Hex(withZero), "187EF4436122D1CC2F40DC2B92F0EBA0");  // md5 of "ab"
    EXPECT_EQ(sha1Hex(withZero), "DA23614E02469A0D7C7BD1BDAB5C9C474B1904DC");
    EXPECT_EQ(sha1Hex(std::string("\0abc", 4)), sha1Hex(""));
}

TEST(Base64Test, RoundTripsAllByteValuesWithoutLineBreaks) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
    for (size_t length : {0, 1, 2, 3, 4, 5, 3000}) {
        const std::string input = bytes.substr(0, length);
        const std::string encoded = base64Encode(input);
        EXPECT_EQ(encoded.size(), 4 * ((length + 2) / 3));
        EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(base64Decode(encoded), input) << length;
    }
    EXPECT_EQ(base64Encode("\xfb\xff"), "+/8=");
}

TEST(Base64Test, DecodesStandardFormAndRejectsMalformed) {
    EXPECT_EQ(base64Decode("YWJj"), "abc");
    EXPECT_EQ(base64Decode("YQ=="), "a");
    EXPECT_EQ(base64Decode("YWI="), "ab");
    EXPECT_EQ(base64Decode("YWJj\r\nZGVm\n"), "abcdef");  // PEM bodies carry line breaks
    for (const char* bad : {"YWJ", "YQ=", "Y===", "YQ==YWJj", "YW=j", "YW_j", "YWJj!", "="}) {
        EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
    }
}

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

std::string pemOf(EVP_PKEY* key, int selection, const char* structure) {
    OSSL_ENCODER_CTX* ctx = OSSL_ENCODER_CTX_new_for_pkey(key, selection, "PEM", structure, nullptr);
    unsigned char* data = nullptr;
    size_t length = 0;
    EXPECT_EQ(OSSL_ENCODER_to_data(ctx, &data, &length), 1);
    OSSL_ENCODER_CTX_free(ctx);
    std::string pem(reinterpret_cast<char*>(data), length);
    OPENSSL_free(data);
    return pem;
}

// The base64 body of a PEM text on one line, as merchant keys are handed out.
std::string bareBody(const std::string& pem) {
    std::string body;
    size_t start = pem.find('\n') + 1;
    size_t end = pem.find("-----END");
    for (char c : pem.substr(start, end - start)) {
        if (c != '\n') body.push_back(c);
    }
    return body;
}

class RsaSha1Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { key_ = EVP_RSA_gen(2048); }
    static void TearDownTestSuite() { EVP_PKEY_free(key_); }

    static std::string privatePkcs8() { return pemOf(key_, EVP_PKEY_KEYPAIR, "PrivateKeyInfo"); }
    static std::string privatePkcs1() { return pemOf(key_, EVP_PKEY_KEYPAIR, "type-specific"); }
    static std::string publicPem() { return pemOf(key_, EVP_PKEY_PUBLIC_KEY, "SubjectPublicKeyInfo"); }

    static EVP_PKEY* key_;
};
EVP_PKEY* RsaSha1Test::key_ = nullptr;

TEST_F(RsaSha1Test, EveryKeyFormGivesTheSameVerifiableSignature) {
    const std::string order = "partner=\"2088\"&subject=\"短信充值\"&total_fee=\"10.00\"";
    const std::string pkcs8 = privatePkcs8();
    ASSERT_NE(pkcs8.find("BEGIN PRIVATE KEY"), std::string::npos);
    const std::string pkcs1 = privatePkcs1();
    ASSERT_NE(pkcs1.find("BEGIN RSA PRIVATE KEY"), std::string::npos);

    auto signature = rsaSha1Sign(pkcs8, order);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->size(), 256u);
    EXPECT_TRUE(rsaSha1Verify(publicPem(), order, *signature));
    // PKCS#1 v1.5 is deterministic: every form of the same key signs alike.
    for (const std::string& form : {pkcs1, bareBody(pkcs8), bareBody(pkcs1)}) {
        EXPECT_EQ(rsaSha1Sign(form, order), signature) << form.substr(0, 40);
    }
    EXPECT_TRUE(rsaSha1Verify(pemOf(key_, EVP_PKEY_PUBLIC_KEY, "type-specific"), order, *signature));
}

TEST_F(RsaSha1Test, SignatureWrapsASha1DigestInfo) {
    const std::string data = "abc";
    auto signature = rsaSha1Sign(privatePkcs8(), data);
    ASSERT_TRUE(signature);

    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_, nullptr);
    ASSERT_EQ(EVP_PKEY_verify_recover_init(ctx), 1);
    ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING), 1);
    unsigned char recovered[512];
    size_t length = sizeof recovered;
    ASSERT_EQ(EVP_PKEY_verify_recover(ctx, recovered, &length,
                                      reinterpret_cast<const unsigned char*>(signature->data()), signature->size()),
              1);
    EVP_PKEY_CTX_free(ctx);

    // DER prefix of DigestInfo { sha1, NULL } followed by SHA-1("abc").
    const std::string expected = std::string("\x30\x21\x30\x09\x06\x05\x2b\x0e\x03\x02\x1a\x05\x00\x04\x14", 15) +
                                 "\xa9\x99\x3e\x36\x47\x06\x81\x6a\xba\x3e\x25\x71\x78\x50\xc2\x6c\x9c\xd0\xd8\x9d";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(recovered), length), expected);
}

TEST_F(RsaSha1Test, VerifyFailsAfterOneChangedByte) {
    const std::string data = "out_trade_no=\"20240101\"";
    auto signature = rsaSha1Sign(privatePkcs8(), data);
    ASSERT_TRUE(signature);
    std::string tampered = *signature;
    tampered[100] = static_cast<char>(tampered[100] ^ 0x01);
    EXPECT_FALSE(rsaSha1Verify(publicPem(), data, tampered));
    std::string otherData = data;
    otherData[5] = 'X';
    EXPECT_FALSE(rsaSha1Verify(publicPem(), otherData, *signature));
    EXPECT_FALSE(rsaSha1Verify("not a key", data, *signature));
}

TEST_F(RsaSha1Test, UnreadableKeysGiveNoSignature) {
    Pkey ec(EVP_EC_gen("P-256"));
    BIO* bio = BIO_new(BIO_s_mem());
    ASSERT_EQ(PEM_write_bio_PKCS8PrivateKey(bio, key_, EVP_aes_128_cbc(), nullptr, 0, nullptr,
                                            const_cast<char*>("secret")),
              1);
    char* bytes = nullptr;
    long length = BIO_get_mem_data(bio, &bytes);
    const std::string encrypted(bytes, static_cast<size_t>(length));
    BIO_free(bio);

    const std::string publicOnly = publicPem();
    const std::string ecKey = pemOf(ec.get(), EVP_PKEY_KEYPAIR, "PrivateKeyInfo");
    const std::string truncated = privatePkcs8().substr(0, 300);
    // An encrypted key must fail at once rather than wait for a passphrase on the terminal.
    for (const std::string& key : {std::string(), std::string("garbage"), truncated, publicOnly, ecKey, encrypted}) {
        EXPECT_EQ(rsaSha1Sign(key, "data"), std::nullopt) << key.substr(0, 40);
    }
}

}  // namespace
}  // namespace platform::crypto
