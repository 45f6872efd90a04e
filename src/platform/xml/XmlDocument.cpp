#include "platform/xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <climits>
#include <mutex>
#include <unordered_map>

#include "platform/xml/Utf8Start.h"

namespace platform::xml {

namespace {

// UTF-8 whatever the document declares (see Utf8Start.h); no network, no DTD loading and no
// entity substitution, so external entities are never read. The default limits against entity
// expansion stay on (no XML_PARSE_HUGE).
constexpr int kParseOptions =
    XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT;

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

struct ParseState {
    std::string firstError;
};

// Replaces libxml2's default printing to stderr; the first error is the one worth reporting.
void keepError(void* userData, xmlErrorPtr error) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    auto* state = static_cast<ParseState*>(ctxt->_private);
    if (!state || !error || !state->firstError.empty() || error->level < XML_ERR_ERROR) return;
    std::string message = error->message ? error->message : "unknown error";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    state->firstError = "line " + std::to_string(error->line) + ": " + message;
}

void ignoreError(void*, xmlErrorPtr) {}

void ignoreGenericError(void*, const char*, ...) {}

// A few messages (an unknown XPath function, for one) bypass the structured handlers and go to
// the generic handler, which prints. It is per thread in libxml2; this silences it for a scope.
class QuietGenericErrors {
public:
    QuietGenericErrors() : saved_(xmlGenericError), savedContext_(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, ignoreGenericError);
    }
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(savedContext_, saved_); }
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

private:
    xmlGenericErrorFunc saved_;
    void* savedContext_;
};

struct ParserFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct XPathContextFree {
    void operator()(xmlXPathContext* ctx) const { xmlXPathFreeContext(ctx); }
};
struct XPathObjectFree {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};

// libxml2 refuses entity loops and deep nesting, but without substitution it lets a small
// document reference a large entity many times; text() would then expand it every time. This
// measures what the references in the tree expand to, so such documents can be refused.
class EntityExpansion {
public:
    explicit EntityExpansion(size_t limit) : limit_(limit) {}

    bool exceeded(const xmlNode* root) {
        addTree(root);
        return total_ > limit_;
    }

private:
    void add(size_t& sum, size_t n) const { sum = n > limit_ || sum > limit_ - n ? limit_ + 1 : sum + n; }

    // Walks the document's tree (no text of its own counts, only what references add).
    void addTree(const xmlNode* node) {
        for (; node && total_ <= limit_; node = node->next) {
            if (node->type == XML_ENTITY_REF_NODE) {
                add(total_, entitySize(node->children));
            } else if (node->type == XML_ELEMENT_NODE) {
                for (const xmlAttr* attr = node->properties; attr; attr = attr->next) addTree(attr->children);
                addTree(node->children);
            }
        }
    }

    // All text an entity expands to, nested references included; each entity is measured once.
    size_t entitySize(const xmlNode* entity) {
        if (!entity || entity->type != XML_ENTITY_DECL) return 0;
        auto [it, inserted] = sizes_.try_emplace(entity, limit_ + 1);  // a loop counts as too much
        if (!inserted) return it->second;
        size_t size = contentSize(entity->children);
        sizes_[entity] = size;
        return size;
    }

    size_t contentSize(const xmlNode* node) {
        size_t size = 0;
        for (; node && size <= limit_; node = node->next) {
            switch (node->type) {
                case XML_TEXT_NODE:
                case XML_CDATA_SECTION_NODE:
                    add(size, node->content ? xmlStrlen(node->content) : 0);
                    break;
                case XML_ENTITY_REF_NODE:
                    add(size, entitySize(node->children));
                    break;
                case XML_ELEMENT_NODE:
                    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
                        add(size, contentSize(attr->children));
                    }
                    add(size, contentSize(node->children));
                    break;
                default:
                    break;
            }
        }
        return size;
    }

    size_t limit_;
    size_t total_ = 0;
    std::unordered_map<const xmlNode*, size_t> sizes_;
};

// Entities may add this much text beyond a small allowance: five times the document's size.
size_t entityExpansionLimit(size_t documentSize) { return 64 * 1024 + 5 * documentSize; }

}  // namespace

void XmlDocument::Free::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

std::variant<XmlDocument, XmlError> XmlDocument::parse(std::string_view bytes) {
    initLibrary();
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return XmlError{"document too large"};
    if (startsInAnotherEncoding(bytes)) return XmlError{"not UTF-8"};
    std::unique_ptr<xmlParserCtxt, ParserFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) return XmlError{"out of memory"};
    QuietGenericErrors quiet;
    ParseState state;
    ctxt->_private = &state;
    ctxt->sax->serror = keepError;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                      kParseOptions);
    if (!doc || !ctxt->wellFormed) {
        xmlFreeDoc(doc);
        return XmlError{state.firstError.empty() ? "not well-formed" : state.firstError};
    }
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        return XmlError{"no root element"};
    }
    // Only a document type declaration can bring entities of its own.
    if (doc->intSubset && EntityExpansion(entityExpansionLimit(bytes.size())).exceeded(xmlDocGetRootElement(doc))) {
        xmlFreeDoc(doc);
        return XmlError{"entity expansion too large"};
    }
    return XmlDocument(doc);
}

XmlNode XmlDocument::root() const { return XmlNode(xmlDocGetRootElement(doc_.get())); }

std::vector<XmlNode> XmlDocument::xpath(const std::string& expression) const { return xpath(expression, {}); }

std::vector<XmlNode> XmlDocument::xpath(const std::string& expression, const Namespaces& namespaces) const {
    std::vector<XmlNode> result;
    std::unique_ptr<xmlXPathContext, XPathContextFree> ctx(xmlXPathNewContext(doc_.get()));
    if (!ctx) return result;
    ctx->error = ignoreError;
    QuietGenericErrors quiet;
    ctx->node = xmlDocGetRootElement(doc_.get());
    for (const auto& [prefix, uri] : namespaces) {
        xmlXPathRegisterNs(ctx.get(), reinterpret_cast<const xmlChar*>(prefix.c_str()),
                           reinterpret_cast<const xmlChar*>(uri.c_str()));
    }
    std::unique_ptr<xmlXPathObject, XPathObjectFree> object(
        xmlXPathEval(reinterpret_cast<const xmlChar*>(expression.c_str()), ctx.get()));
    if (!object || object->type != XPATH_NODESET || !object->nodesetval) return result;
    const xmlNodeSet* set = object->nodesetval;
    result.reserve(static_cast<size_t>(set->nodeNr));
    for (int i = 0; i < set->nodeNr; ++i) {
        if (XmlNode::canHold(set->nodeTab[i])) result.emplace_back(set->nodeTab[i]);
    }
    return result;
}

}  // namespace platform::xml
