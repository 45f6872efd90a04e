/*
 * Text helpers over UTF-8 strings that keep no state between calls: searching that reports
 * positions in UTF-16 units, trimming, digests, percent and HTML escaping, Base64 and validity
 * checks. Position counting and escaping work on bytes or on code points decoded here, while
 * character types, case folding, UTF-8 validity and pattern matching go through ICU, and SHA-256
 * goes through OpenSSL. Operations that can fail return optional values. isEmail and isURLString
 * lower-case the text before matchesWhole, because the match is case-sensitive and their patterns
 * spell only lowercase letters.
 */
#include "util/StringExtensions.h"

#include <openssl/evp.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>

#include "platform/core/PercentDecoding.h"
#include "platform/crypto/Digest.h"
#include "platform/ui/TextMeasure.h"

namespace tracker {
namespace {

// Uppercase digits, shared by the UUID text and the percent escapes; digest output uses its own
// lowercase table.
constexpr char kHexUpper[] = "0123456789ABCDEF";

// Forces the platform's hex digests to lowercase, whatever case they arrive in.
std::string lowerHex(std::string hex) {
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return hex;
}

// Number of UTF-16 units in a UTF-8 prefix: one per code point, two for those above U+FFFF.
std::int64_t utf16Length(std::string_view utf8) {
    // Example: "a€😀" is 1+3+4 bytes; the lead bytes of a, € and 😀 give three units and the 0xF0
    // lead byte one more, so 4. Continuation bytes (10xxxxxx) count nothing.
    std::int64_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) units += 1;  // a lead byte starts a code point
        if (c >= 0xF0) units += 1;            // four-byte sequences need a surrogate pair
    }
    return units;
}

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The white space and line breaks of the phone's trimming set: the Unicode separators, the
// ASCII controls from tab to carriage return, and the next-line character.
bool isWhitespaceOrNewline(UChar32 c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    const auto type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Decodes the code point starting at `i` of valid-or-not UTF-8; advances `i`. Bad bytes count
// as one unit each and are never white space.
UChar32 nextCodePoint(std::string_view s, std::size_t& i) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), i, s.size(), c);
    return c;
}

void replaceAll(std::string& in, std::string_view what, std::string_view with) {
    // An empty pattern would match at every position and never advance, so the text is left as it
    // is.
    if (what.empty()) return;
    std::string out;
    std::size_t from = 0;
    // The result is built in a fresh string, so the replacement is never searched again: replacing
    // "a" with "aa" in "aa" gives "aaaa".
    for (std::size_t at = in.find(what); at != std::string::npos; at = in.find(what, from)) {
        out.append(in, from, at - from);
        out.append(with);
        from = at + what.size();
    }
    out.append(in, from, std::string::npos);
    in = std::move(out);
}

std::string digestHex(const EVP_MD* md, std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // On failure the digest is the empty string, not an error.
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, md, nullptr) != 1) return {};
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += "0123456789abcdef"[digest[i] >> 4];
        out += "0123456789abcdef"[digest[i] & 0x0F];
    }
    return out;
}

constexpr std::string_view kEmailPattern =
    R"((?:[a-z0-9!#$%\&'*+/=?\^_`{|}~-]+(?:\.[a-z0-9!#$%\&'*+/=?\^_`{|}~-]+)*|"(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*")@(?:(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?|\[(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?|[a-z0-9-]*[a-z0-9]:(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\]))";

constexpr std::string_view kUrlPattern = R"(^http(s)?://([\w-]+.)+[\w-]+(/[\w-./?%&=]*)?$)";

}  // namespace

std::string StringExtensions::createGUID() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    // Four bytes are taken from each draw, lowest byte first, so four draws fill the 16 bytes.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto word = device();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    // The top four bits of byte 6 and the top two bits of byte 8 are fixed, leaving 122 random
    // bits.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A dash goes before bytes 4, 6, 8 and 10; with two hex digits per byte this gives the
        // 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHexUpper[bytes[i] >> 4];
        out += kHexUpper[bytes[i] & 0x0F];
    }
    return out;
}

std::int64_t StringExtensions::indexOf(std::string_view text, std::string_view t) {
    if (t.empty()) return -1;
    const auto at = text.find(t);
    // The byte offset from find is turned into UTF-16 units: finding "b" in "€b" gives byte 3 but
    // index 1.
    return at == std::string_view::npos ? -1 : utf16Length(text.substr(0, at));
}

std::int64_t StringExtensions::lastIndexOf(std::string_view text, std::string_view t) {
    if (t.empty()) return -1;
    // This is the start of the last occurrence, counted the same way; overlapping occurrences
    // count, so "aa" in "aaa" is at 1.
    const auto at = text.rfind(t);
    return at == std::string_view::npos ? -1 : utf16Length(text.substr(0, at));
}

bool StringExtensions::hasString(std::string_view text, std::string_view t) {
    return !t.empty() && text.find(t) != std::string_view::npos;
}

bool StringExtensions::isOneOf(std::string_view text, std::initializer_list<std::string_view> names) {
    for (auto name : names) {
        // Exact byte comparison with no case folding; an empty list gives false.
        if (text == name) return true;
    }
    return false;
}

std::string StringExtensions::Trim(std::string_view text) {
    std::size_t begin = 0;
    // Leading pass: it stops at the first code point that is not white space, or at the end, which
    // leaves an empty result.
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!isWhitespaceOrNewline(nextCodePoint(text, next))) break;
        begin = next;
    }
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        if (!isWhitespaceOrNewline(nextCodePoint(text, i))) end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

platform::ui::Size StringExtensions::textSize(std::string_view text, const platform::ui::Font& font, double width) {
    return platform::ui::TextMeasure::sizeOf(text, font, {width, 0});
}

std::optional<std::string> StringExtensions::stringFromMD5(std::string_view text) {
    // Empty text gives none rather than the digest of nothing.
    if (text.empty()) return std::nullopt;
    return lowerHex(platform::crypto::md5Hex(text));
}

std::string StringExtensions::SHA1Sum(std::string_view text) {
    return lowerHex(platform::crypto::sha1Hex(text));
}

std::string StringExtensions::SHA256Sum(std::string_view text) {
    // Cut at the first zero byte, as the platform's MD5 and SHA-1 do.
    return digestHex(EVP_sha256(), text.substr(0, text.find('\0')));
}

std::string StringExtensions::percentEscaped(std::string_view text, std::string_view kept) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Bytes are tested one at a time, so every byte of a multi-byte character is escaped: "é"
        // becomes "%C3%A9", and with URLEncode's set a space becomes "%20".
        if (isAsciiAlnum(c) || kept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHexUpper[c >> 4];
            out += kHexUpper[c & 0x0F];
        }
    }
    return out;
}

std::string StringExtensions::URLEncode(std::string_view text) {
    return percentEscaped(text, "-_.~");
}

std::string StringExtensions::URLEncodedParameterString(std::string_view text) {
    // Because "%" is kept, text that is already escaped passes through unchanged; a lone "%" is
    // left unescaped as well.
    return percentEscaped(text, "-_.~%");
}

std::optional<std::string> StringExtensions::URLDecodedString(std::string_view text) {
    auto out = platform::strictlyPercentDecoded(text);
    // Both failures give none: a malformed escape, or escapes whose bytes are not valid UTF-8,
    // such as "%FF".
    if (!out || !isValidUtf8(*out)) return std::nullopt;
    return out;
}

std::string StringExtensions::stringByEscapingForURLQuery(std::string_view text) {
    std::string escaped = percentEscaped(text, "-_.~ ");
    // Spaces survive escaping and only then become "+", while a literal "+" has already been
    // escaped to "%2B", so the two stay distinct.
    std::replace(escaped.begin(), escaped.end(), ' ', '+');
    return escaped;
}

std::optional<std::string> StringExtensions::stringByUnescapingFromURLQuery(std::string_view text) {
    std::string spaced(text);
    // Plus signs become spaces before decoding, so an escaped "%2B" still comes back as "+".
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return URLDecodedString(spaced);
}

bool StringExtensions::isEmail(std::string_view text) {
    // The text is lower-cased first because the match is case-sensitive and the pattern spells
    // only lowercase letters.
    return matchesWhole(lowercase(text), kEmailPattern);
}

bool StringExtensions::isURLString(std::string_view text) {
    return matchesWhole(lowercase(text), kUrlPattern);
}

std::string StringExtensions::escapeHTML(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only these four characters are escaped; an apostrophe passes through unchanged.
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string StringExtensions::unescapeHTML(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities{{
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&quot;", "\""},
        {"&#39;", "'"},
        {"&amp;", "&"},
        {"&hellip;", "\xE2\x80\xA6"},
    }};
    std::string out;
    out.reserve(text.size());
    // Copies the text up to each "&", then tries the entities there; a match is replaced once and
    // scanning resumes after it, so "&amp;lt;" gives "&lt;", not "<".
    while (!text.empty()) {
        const auto amp = text.find('&');
        if (amp == std::string_view::npos) {
            out.append(text);
            break;
        }
        out.append(text.substr(0, amp));
        text.remove_prefix(amp);
        bool known = false;
        for (const auto& [entity, character] : kEntities) {
            if (text.starts_with(entity)) {
                out.append(character);
                text.remove_prefix(entity.size());
                known = true;
                break;
            }
        }
        // An unknown or bare "&" is copied as it is and the scan moves on one byte, so "&nbsp;"
        // stays unchanged.
        if (!known) {
            out += '&';
            text.remove_prefix(1);
        }
    }
    return out;
}

std::string StringExtensions::stringByRemovingHTML(std::string_view text) {
    std::string result(text);
    std::size_t scan = 0;
    // Tags are found in the original text, and each distinct "<...>" replaces every copy of itself
    // in the result with one space, so "<b>x</b>y<b>" becomes " x y ". Scanning stops at a "<"
    // with no later ">", and the rest is kept.
    while (scan < text.size()) {
        const auto open = text.find('<', scan);
        if (open == std::string_view::npos) break;
        const auto close = text.find('>', open);
        if (close == std::string_view::npos) break;
        std::string tag(text.substr(open, close - open));
        tag += '>';
        replaceAll(result, tag, " ");
        scan = close + 1;
    }
    return result;
}

std::optional<std::string> StringExtensions::base64EncodedString(std::string_view text) {
    // Empty text gives none, not an empty encoding.
    if (text.empty()) return std::nullopt;
    return platform::crypto::base64Encode(text);
}

std::optional<std::string> StringExtensions::stringWithBase64String(std::string_view base64) {
    auto bytes = platform::crypto::base64Decode(base64);
    if (!bytes || !isValidUtf8(*bytes)) return std::nullopt;
    return bytes;
}

bool StringExtensions::isValidUtf8(std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // With no buffer, ICU only measures, and any valid non-empty text then reports a buffer
    // overflow; so only the invalid-character and bad-argument codes mean the bytes are not UTF-8.
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    return status != U_INVALID_CHAR_FOUND && status != U_ILLEGAL_ARGUMENT_ERROR;
}

std::string StringExtensions::lowercase(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    // The root locale gives the same result on every phone, without language-specific rules such
    // as the Turkish dotted i.
    unicode.toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

bool StringExtensions::matchesWhole(std::string_view text, std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    // The pattern is compiled afresh on every call and owned here; flags 0 make it case-sensitive.
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))), 0,
        status));
    if (U_FAILURE(status)) return false;
    const auto subject = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status)) return false;
    // matches requires the whole subject to match, so patterns need no anchors; any ICU error also
    // gives false.
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

}  // namespace tracker
