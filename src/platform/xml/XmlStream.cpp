#include "platform/xml/XmlStream.h"

#include <algorithm>
#include <memory>

#include "platform/xml/Utf8Start.h"

namespace platform::xml {

namespace {

// The tree reader's options, but CDATA sections are kept apart from text so a handler can tell
// them from it.
constexpr int kStreamOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT;

// Bytes handed to the parser at a time: the parser holds about this much of the document.
constexpr std::size_t kChunkBytes = 64 * 1024;

void ignoreError(void*, xmlErrorPtr) {}

struct ParserFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

}  // namespace

XmlStream::Outcome XmlStream::run(std::string_view bytes, xmlSAXHandler& sax, Reading& reading) {
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
    sax.initialized = XML_SAX2_MAGIC;
    sax.internalSubset = [](void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        readingOf(context).documentType = true;
        xmlStopParser(readingOf(context).parser);
    };
    sax.serror = ignoreError;
    if (startsInAnotherEncoding(bytes)) return Outcome::notWellFormed;
    std::unique_ptr<xmlParserCtxt, ParserFree> ctxt(xmlCreatePushParserCtxt(&sax, &reading, nullptr, 0, nullptr));
    if (!ctxt) return Outcome::notWellFormed;
    xmlCtxtUseOptions(ctxt.get(), kStreamOptions);
    reading.parser = ctxt.get();
    for (std::size_t at = 0;;) {
        const std::size_t size = std::min(kChunkBytes, bytes.size() - at);
        const bool last = at + size == bytes.size();
        xmlParseChunk(ctxt.get(), bytes.data() + at, static_cast<int>(size), last ? 1 : 0);
        at += size;
        if (last || ctxt->disableSAX) break;
    }
    if (reading.documentType) return Outcome::documentType;
    if (reading.stopped) return Outcome::stopped;
    return ctxt->wellFormed ? Outcome::read : Outcome::notWellFormed;
}

}  // namespace platform::xml
