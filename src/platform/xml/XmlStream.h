#pragma once

#include <cstddef>
#include <string_view>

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
// the parser in chunks, never copied whole.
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
