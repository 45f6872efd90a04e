#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::crypto {

// Uppercase hexadecimal digests of the bytes of `text` up to its first zero byte.
std::string md5Hex(std::string_view text);
std::string sha1Hex(std::string_view text);

// RSA PKCS#1 v1.5 over SHA-1. The key is PEM text; no signature when the key cannot be read.
std::optional<std::string> rsaSha1Sign(std::string_view privateKeyPem, std::string_view data);
bool rsaSha1Verify(std::string_view publicKeyPem, std::string_view data, std::string_view signature);
// Whether the text holds an RSA public key that verifying can use.
bool isRsaPublicKey(std::string_view publicKeyPem);

// Standard base64 without line breaks; decoding gives no value for malformed input.
std::string base64Encode(std::string_view bytes);
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace platform::crypto
