#pragma once

// The floor an answer reader is measured against: libxml2 streaming the same bytes into
// handlers that receive every element and text and do nothing, with the program's options,
// fed to a push parser in chunks so the bytes are not copied whole, and checked to be well
// formed. No encoding is forced: forcing UTF-8 would pass every byte through a UTF-8 to UTF-8
// conversion, a cost the work does not need.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bench {

namespace detail {

inline void ignoreStart(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                        const xmlChar**) {}
inline void ignoreEnd(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
inline void ignoreText(void*, const xmlChar*, int) {}
inline void ignoreError(void*, xmlErrorPtr) {}

}  // namespace detail

// Stops the program when the bytes are not well formed: a floor that fails early is no floor.
inline void streamedParse(std::string_view bytes) {
    constexpr int kOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT;
    constexpr std::size_t kChunk = 64 * 1024;
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = detail::ignoreStart;
    sax.endElementNs = detail::ignoreEnd;
    sax.characters = detail::ignoreText;
    sax.ignorableWhitespace = detail::ignoreText;
    sax.cdataBlock = detail::ignoreText;
    sax.serror = detail::ignoreError;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!ctxt) std::abort();
    xmlCtxtUseOptions(ctxt, kOptions);
    for (std::size_t at = 0;;) {
        const std::size_t size = std::min(kChunk, bytes.size() - at);
        const bool last = at + size == bytes.size();
        xmlParseChunk(ctxt, bytes.data() + at, static_cast<int>(size), last ? 1 : 0);
        at += size;
        if (last || ctxt->disableSAX) break;
    }
    const bool wellFormed = ctxt->wellFormed != 0;
    benchmark::DoNotOptimize(ctxt->nbChars);
    xmlFreeParserCtxt(ctxt);
    if (!wellFormed) {
        std::fprintf(stderr, "streamed parse: the bytes are not well formed\n");
        std::abort();
    }
}

}  // namespace bench
