#pragma once

#include <string_view>

namespace platform::xml {

// Receives a document's content in document order as XmlStream reads it. Every call returns
// whether reading should go on.
class XmlStreamHandler {
public:
    // `localName` is the element's name without its prefix.
    virtual bool startElement(std::string_view localName) = 0;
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
// ends the reading at once, since its entities would have to be expanded.
class XmlStream {
public:
    enum class Outcome {
        read,           // the whole document, well-formed
        stopped,        // the handler asked to stop
        notWellFormed,  // the handler may have received a part of it
        documentType,   // the document declares a document type
    };

    static Outcome read(std::string_view bytes, XmlStreamHandler& handler);
};

}  // namespace platform::xml
