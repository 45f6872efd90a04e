#pragma once

// The floor a reading of an answer is measured against: libxml2 reading the same bytes as a
// stream, with the program's stream options and a handler that does nothing. The bytes are fed
// to a push parser in chunks, so they are not copied whole.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bench {

inline constexpr int kStreamedParseOptions =
    XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT;

inline void ignoreStreamedError(void*, xmlErrorPtr) {}

// Stops the program when the bytes are not well formed: a floor that fails early is no floor.
inline void streamedParse(std::string_view bytes) {
    constexpr std::size_t kChunk = 64 * 1024;
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.serror = ignoreStreamedError;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!ctxt) std::abort();
    xmlCtxtUseOptions(ctxt, kStreamedParseOptions);
    xmlSwitchEncoding(ctxt, XML_CHAR_ENCODING_UTF8);
    int failure = 0;
    for (std::size_t at = 0; at < bytes.size() && failure == 0; at += kChunk) {
        const std::size_t size = std::min(kChunk, bytes.size() - at);
        failure = xmlParseChunk(ctxt, bytes.data() + at, static_cast<int>(size), 0);
    }
    if (failure == 0) failure = xmlParseChunk(ctxt, nullptr, 0, 1);
    const bool wellFormed = failure == 0 && ctxt->wellFormed;
    xmlFreeParserCtxt(ctxt);
    if (!wellFormed) {
        std::fprintf(stderr, "streamed parse: the bytes are not well formed\n");
        std::abort();
    }
}

}  // namespace bench
