/*
 * Computes uppercase hex MD5 and SHA-1 digests, signs and verifies RSA SHA-1 signatures, and
 * converts to and from base64, with OpenSSL doing all but the base64 decoding. OpenSSL objects are
 * held by unique_ptr types with matching free functions, so every early return releases them. Each
 * public entry that calls OpenSSL holds an ErrorQueueGuard, so a failure leaves nothing on the
 * thread's error queue. Keys pass through readRsaKey, which falls back on base64Decode when the
 * text has no PEM armour, so signing and verifying take either form.
 */
#include "platform/crypto/Digest.h"

#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>

namespace platform::crypto {

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct DecoderFree {
    void operator()(OSSL_DECODER_CTX* ctx) const { OSSL_DECODER_CTX_free(ctx); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using Decoder = std::unique_ptr<OSSL_DECODER_CTX, DecoderFree>;

// OpenSSL keeps failures on a per-thread queue; leaving them there would confuse the next user
// of the library on this thread (the HTTP transport, for one).
struct ErrorQueueGuard {
    ~ErrorQueueGuard() { ERR_clear_error(); }
};

// Cuts the text at its first zero byte, or keeps it whole when there is none: "ab\0cd" gives "ab".
std::string_view upToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// Spells each digest byte as two uppercase hex digits, high half first: a byte 0xA7 gives "A7", so
// a 16-byte MD5 digest gives 32 characters. A failing digest gives an empty string.
std::string hexDigest(std::string_view text, const EVP_MD* md) {
    ErrorQueueGuard guard;
    text = upToZero(text);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, md, nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

// An encrypted key would make OpenSSL ask the terminal for a passphrase; there is none to give.
int noPassphrase(char*, int, int, void*) { return -1; }

// Reads an RSA key from PEM text (PKCS#1 or PKCS#8 / SubjectPublicKeyInfo). Text without a PEM
// armour is taken as the base64 of the DER form, as merchant keys are often handed out.
Pkey readRsaKey(std::string_view text, int selection) {
    // der owns the decoded bytes of bare base64, so bytes can point into it until decoding ends.
    std::string der;
    auto bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t length = text.size();
    if (text.find("-----BEGIN") == std::string_view::npos) {
        auto decoded = base64Decode(text);
        // Malformed or empty base64 gives no key rather than handing nothing to the decoder.
        if (!decoded || decoded->empty()) return nullptr;
        der = std::move(*decoded);
        bytes = reinterpret_cast<const unsigned char*>(der.data());
        length = der.size();
    }
    EVP_PKEY* key = nullptr;
    // The decoder writes the key it builds into key; selection says whether a key pair or only a
    // public key is wanted.
    Decoder decoder(OSSL_DECODER_CTX_new_for_pkey(&key, nullptr, nullptr, "RSA", selection, nullptr, nullptr));
    if (!decoder) return nullptr;
    OSSL_DECODER_CTX_set_pem_password_cb(decoder.get(), noPassphrase, nullptr);
    // Decoding advances bytes and length; on failure any key left in key is freed before returning
    // none.
    if (OSSL_DECODER_from_data(decoder.get(), &bytes, &length) != 1) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return Pkey(key);
}

constexpr signed char kInvalid = -1;
constexpr signed char kPad = -2;

// Built at compile time: each of the 64 alphabet characters maps to its index, '=' to kPad, and
// every other byte to kInvalid.
constexpr std::array<signed char, 256> makeDecodeTable() {
    std::array<signed char, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    table['='] = kPad;
    return table;
}

// The whitespace base64Decode skips, so input wrapped with CRLF line ends still decodes.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string md5Hex(std::string_view text) { return hexDigest(text, EVP_md5()); }

std::string sha1Hex(std::string_view text) { return hexDigest(text, EVP_sha1()); }

std::optional<std::string> rsaSha1Sign(std::string_view privateKeyPem, std::string_view data) {
    ErrorQueueGuard guard;
    Pkey key = readRsaKey(privateKeyPem, EVP_PKEY_KEYPAIR);
    if (!key) return std::nullopt;
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return std::nullopt;
    size_t length = 0;
    auto bytes = reinterpret_cast<const unsigned char*>(data.data());
    // The first call, with no buffer, only reports the largest signature length. The second writes
    // the signature and may lower length, hence the resize.
    if (EVP_DigestSign(ctx.get(), nullptr, &length, bytes, data.size()) != 1) return std::nullopt;
    std::string signature(length, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytes,
                       data.size()) != 1) {
        return std::nullopt;
    }
    signature.resize(length);
    return signature;
}

bool isRsaPublicKey(std::string_view publicKeyPem) {
    ErrorQueueGuard guard;
    return readRsaKey(publicKeyPem, EVP_PKEY_PUBLIC_KEY) != nullptr;
}

bool rsaSha1Verify(std::string_view publicKeyPem, std::string_view data, std::string_view signature) {
    ErrorQueueGuard guard;
    Pkey key = readRsaKey(publicKeyPem, EVP_PKEY_PUBLIC_KEY);
    if (!key) return false;
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return false;
    // Only a return of 1 counts: OpenSSL reports a mismatch as 0 and an error as a negative value.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

std::string base64Encode(std::string_view bytes) {
    // Every three input bytes, the last group padded, become four characters: 5 bytes give 4 * (7
    // / 3) = 8. Empty input never enters the loop and gives an empty string.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock takes an int length; whole groups of three keep the chunks seamless.
    constexpr size_t kChunk = 3 * (1 << 24);
    size_t written = 0;
    for (size_t offset = 0; offset < bytes.size(); offset += kChunk) {
        size_t n = std::min(kChunk, bytes.size() - offset);
        written += static_cast<size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                            reinterpret_cast<const unsigned char*>(bytes.data() + offset), static_cast<int>(n)));
    }
    // EVP_EncodeBlock returns the count of characters it wrote; the resize keeps exactly that
    // many.
    out.resize(written);
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    // Gathers four six-bit digits into group at a time, skipping whitespace. Each '=' shifts in
    // six zero bits and drops one output byte from the group: three digits and one '=' give two
    // bytes, two digits and "==" give one.
    static constexpr auto kTable = makeDecodeTable();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned int group = 0;
    int filled = 0;
    int padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        signed char value = kTable[static_cast<unsigned char>(c)];
        if (value == kInvalid) return std::nullopt;
        if (value == kPad) {
            // Padding only completes the last group, after at least two digits.
            if (filled < 2) return std::nullopt;
            ++padding;
            group <<= 6;
        } else {
            // A digit after any '=' is refused, so padding can only close a group.
            if (padding > 0) return std::nullopt;
            group = (group << 6) | static_cast<unsigned int>(value);
        }
        if (++filled == 4) {
            out.push_back(static_cast<char>(group >> 16));
            if (padding < 2) out.push_back(static_cast<char>((group >> 8) & 0xFF));
            if (padding < 1) out.push_back(static_cast<char>(group & 0xFF));
            group = 0;
            filled = 0;
            // After this, a later digit fails because padding is above zero, and a later '=' fails
            // because fewer than two digits are filled.
            if (padding > 0) padding = 3;  // nothing may follow a padded group
        }
    }
    // A trailing partial group, such as three digits with no '=', is refused, so unpadded input
    // whose digit count is not a multiple of four gives no value.
    if (filled != 0) return std::nullopt;
    return out;
}

}  // namespace platform::crypto
