#include "platform/xml/XmlStream.h"

#include <libxml/parser.h>

#include <climits>
#include <memory>

namespace platform::xml {

namespace {

// The tree reader's options, but CDATA sections are kept apart from text so a handler can tell
// them from it.
constexpr int kStreamOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT;

struct ReadState {
    XmlStreamHandler& handler;
    bool stopped = false;
    bool documentType = false;
};

std::string_view view(const xmlChar* chars, int length) {
    return {reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length)};
}

ReadState& stateOf(void* context) {
    return *static_cast<ReadState*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void stopUnless(void* context, bool goOn) {
    if (goOn) return;
    stateOf(context).stopped = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void onStart(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
             const xmlChar**) {
    stopUnless(context, stateOf(context).handler.startElement(reinterpret_cast<const char*>(localName)));
}

void onEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    stopUnless(context, stateOf(context).handler.endElement());
}

void onText(void* context, const xmlChar* chars, int length) {
    stopUnless(context, stateOf(context).handler.text(view(chars, length)));
}

void onCdata(void* context, const xmlChar* chars, int length) {
    stopUnless(context, stateOf(context).handler.cdata(view(chars, length)));
}

void onComment(void* context, const xmlChar*) { stopUnless(context, stateOf(context).handler.otherNode()); }

void onInstruction(void* context, const xmlChar*, const xmlChar*) {
    stopUnless(context, stateOf(context).handler.otherNode());
}

void onDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    stateOf(context).documentType = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void ignoreError(void*, xmlErrorPtr) {}

struct ParserFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

}  // namespace

XmlStream::Outcome XmlStream::read(std::string_view bytes, XmlStreamHandler& handler) {
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Outcome::notWellFormed;
    std::unique_ptr<xmlParserCtxt, ParserFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) return Outcome::notWellFormed;
    xmlSAXHandler& sax = *ctxt->sax;
    sax = xmlSAXHandler{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = onStart;
    sax.endElementNs = onEnd;
    sax.characters = onText;
    sax.ignorableWhitespace = onText;
    sax.cdataBlock = onCdata;
    sax.comment = onComment;
    sax.processingInstruction = onInstruction;
    sax.internalSubset = onDocumentType;
    sax.serror = ignoreError;
    ReadState state{handler};
    ctxt->_private = &state;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                                      kStreamOptions);
    xmlFreeDoc(doc);  // none is built; freed should the library make one all the same
    if (state.documentType) return Outcome::documentType;
    if (state.stopped) return Outcome::stopped;
    return ctxt->wellFormed ? Outcome::read : Outcome::notWellFormed;
}

}  // namespace platform::xml
