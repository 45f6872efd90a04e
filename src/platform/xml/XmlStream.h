#pragma once

#include <libxml/parser.h>

#include <concepts>
#include <cstddef>
#include <string_view>

#include "platform/xml/NameNumbers.h"

namespace platform::xml {

// An element's name as XmlStream reports it.
struct XmlName {
    // The name without its prefix.
    std::string_view local;
    // Numbers the distinct local names of one reading from 0 in the order they first appear, so
    // a handler can keep what it makes of a name by its number rather than read the name again.
    std::size_t index;
};

// Receives a document's content in document order as XmlStream reads it. Every call returns
// whether reading should go on.
class XmlStreamHandler {
public:
    virtual bool startElement(XmlName name) = 0;
    virtual bool endElement() = 0;
    // Character data in pieces, character and predefined entity references resolved. Blanks come
    // as written: a tree reader would drop some of them next to markup.
    virtual bool text(std::string_view piece) = 0;
    // The content of a CDATA section.
    virtual bool cdata(std::string_view piece) = 0;
    // A comment or a processing instruction.
    virtual bool otherNode() = 0;

protected:
    ~XmlStreamHandler() = default;
};

// Reads a document in one pass without building a tree, on the same terms as XmlDocument: UTF-8
// whatever the document declares, no network, no external entities. A document type declaration
// ends the reading at once, since its entities would have to be expanded. The bytes are fed to
// the parser in chunks, never copied whole. Called with the handler's own type, so a final
// handler's calls are direct.
class XmlStream {
public:
    enum class Outcome {
        read,           // the whole document, well-formed
        stopped,        // the handler asked to stop
        notWellFormed,  // the handler may have received a part of it
        documentType,   // the document declares a document type
    };

    template <std::derived_from<XmlStreamHandler> Handler>
    static Outcome read(std::string_view bytes, Handler& handler) {
        xmlSAXHandler sax{};
        sax.startElementNs = Events<Handler>::start;
        sax.endElementNs = Events<Handler>::end;
        sax.characters = Events<Handler>::text;
        sax.ignorableWhitespace = Events<Handler>::text;
        sax.cdataBlock = Events<Handler>::cdata;
        sax.comment = Events<Handler>::comment;
        sax.processingInstruction = Events<Handler>::instruction;
        Reading reading{&handler, {}};
        return run(bytes, sax, reading);
    }

private:
    // The parser's user data: every event comes with it.
    struct Reading {
        void* handler;
        NameNumbers names;
        xmlParserCtxtPtr parser = nullptr;
        bool stopped = false;
        bool documentType = false;
    };

    static Reading& readingOf(void* context) { return *static_cast<Reading*>(context); }
    static void stopUnless(void* context, bool goOn) {
        if (!goOn) stop(readingOf(context));
    }
    [[gnu::cold]] static void stop(Reading& reading) {
        reading.stopped = true;
        xmlStopParser(reading.parser);
    }
    static std::string_view view(const xmlChar* chars, int length) {
        return {reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length)};
    }

    template <class Handler>
    struct Events {
        static Handler& handler(void* context) { return *static_cast<Handler*>(readingOf(context).handler); }
        static void start(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
                          const xmlChar**, int, int, const xmlChar**) {
            const NameNumbers::Numbered name = readingOf(context).names.number(localName);
            stopUnless(context, handler(context).startElement({name.name, name.index}));
        }
        static void end(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
            stopUnless(context, handler(context).endElement());
        }
        static void text(void* context, const xmlChar* chars, int length) {
            stopUnless(context, handler(context).text(view(chars, length)));
        }
        static void cdata(void* context, const xmlChar* chars, int length) {
            stopUnless(context, handler(context).cdata(view(chars, length)));
        }
        static void comment(void* context, const xmlChar*) { stopUnless(context, handler(context).otherNode()); }
        static void instruction(void* context, const xmlChar*, const xmlChar*) {
            stopUnless(context, handler(context).otherNode());
        }
    };

    // Completes `sax` with what every reading shares and feeds the bytes through it.
    static Outcome run(std::string_view bytes, xmlSAXHandler& sax, Reading& reading);
};

}  // namespace platform::xml
