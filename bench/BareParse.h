#pragma once

// The floor the answer readers are measured against: libxml2 streaming the same bytes with the
// stream reader's options into handlers that do nothing, fed in chunks as a push parser so the
// bytes are not copied whole, and checked to be well-formed.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline constexpr int kBareParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT;
inline constexpr std::size_t kBareParseChunk = 64 * 1024;

namespace detail {

inline void ignoreStart(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                        const xmlChar**) {}
inline void ignoreEnd(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
inline void ignoreText(void*, const xmlChar*, int) {}
inline void ignoreError(void*, xmlErrorPtr) {}

}  // namespace detail

inline void bareParse(const std::string& bytes) {
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = detail::ignoreStart;
    sax.endElementNs = detail::ignoreEnd;
    sax.characters = detail::ignoreText;
    sax.ignorableWhitespace = detail::ignoreText;
    sax.cdataBlock = detail::ignoreText;
    sax.serror = detail::ignoreError;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    xmlCtxtResetPush(ctxt, nullptr, 0, nullptr, "UTF-8");
    xmlCtxtUseOptions(ctxt, kBareParseOptions);
    for (std::size_t at = 0;;) {
        const std::size_t size = std::min(kBareParseChunk, bytes.size() - at);
        const bool last = at + size == bytes.size();
        xmlParseChunk(ctxt, bytes.data() + at, static_cast<int>(size), last ? 1 : 0);
        at += size;
        if (last || ctxt->disableSAX) break;
    }
    const bool wellFormed = ctxt->wellFormed != 0;
    benchmark::DoNotOptimize(ctxt->nbChars);
    xmlFreeParserCtxt(ctxt);
    if (!wellFormed) {
        std::fprintf(stderr, "the floor's answer is not well-formed\n");
        std::abort();
    }
}

}  // namespace bench
