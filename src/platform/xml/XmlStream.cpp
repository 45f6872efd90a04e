#include "platform/xml/XmlStream.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::xml {

namespace {

// The tree reader's options, but CDATA sections are kept apart from text so a handler can tell
// them from it.
constexpr int kStreamOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT;

// Bytes handed to the parser at a time: the parser holds about this much of the document.
constexpr std::size_t kChunkBytes = 64 * 1024;

// Numbers the names of one reading by their address. The parser keeps each name once in its
// dictionary for the whole reading, so a name seen before costs one pointer compare.
class NameNumbers {
public:
    XmlName name(const xmlChar* local) {
        std::size_t slot = slotOf(local);
        if (slots_[slot].key == nullptr) {
            if (2 * (names_.size() + 1) > slots_.size()) {
                grow();
                slot = slotOf(local);
            }
            slots_[slot] = {local, names_.size()};
            const char* chars = reinterpret_cast<const char*>(local);
            names_.emplace_back(chars, std::strlen(chars));
        }
        return {names_[slots_[slot].index], slots_[slot].index};
    }

private:
    struct Slot {
        const xmlChar* key = nullptr;
        std::size_t index = 0;
    };

    // The key's slot, or the empty slot where it would go.
    std::size_t slotOf(const xmlChar* key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15u >> 32) & mask;
        while (slots_[slot].key != nullptr && slots_[slot].key != key) slot = (slot + 1) & mask;
        return slot;
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.key != nullptr) slots_[slotOf(s.key)] = s;
        }
    }

    std::vector<Slot> slots_ = std::vector<Slot>(64);  // a power of two, at most half full
    std::vector<std::string_view> names_;
};

struct ReadState {
    XmlStreamHandler& handler;
    NameNumbers names;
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
    ReadState& state = stateOf(context);
    stopUnless(context, state.handler.startElement(state.names.name(localName)));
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
    xmlSAXHandler sax{};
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
    std::unique_ptr<xmlParserCtxt, ParserFree> ctxt(xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr));
    if (!ctxt || xmlCtxtResetPush(ctxt.get(), nullptr, 0, nullptr, "UTF-8") != 0) return Outcome::notWellFormed;
    xmlCtxtUseOptions(ctxt.get(), kStreamOptions);
    ReadState state{handler, {}};
    ctxt->_private = &state;
    for (std::size_t at = 0;;) {
        const std::size_t size = std::min(kChunkBytes, bytes.size() - at);
        const bool last = at + size == bytes.size();
        xmlParseChunk(ctxt.get(), bytes.data() + at, static_cast<int>(size), last ? 1 : 0);
        at += size;
        if (last || ctxt->disableSAX) break;
    }
    if (state.documentType) return Outcome::documentType;
    if (state.stopped) return Outcome::stopped;
    return ctxt->wellFormed ? Outcome::read : Outcome::notWellFormed;
}

}  // namespace platform::xml
