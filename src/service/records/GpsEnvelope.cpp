/*
 * Reads a GPS form answer into shared item texts. A streaming pass, driven by AnswerReader, fills
 * ItemTexts directly. When the stream meets a document type, or the reader asks for the tree, the
 * bytes are parsed again into a libxml2 tree and walked by readTree. keep then wraps the texts in
 * one shared block and makes an Item per item index. Item::text looks up a tag among that item's
 * fields.
 */
#include "service/records/GpsEnvelope.h"

#include <libxml/tree.h>

#include <algorithm>
#include <variant>
#include <vector>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStream.h"

namespace tracker {

namespace {

bool isNamed(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && node->name != nullptr &&
           std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Takes the result and the items' fields as the answer streams by. Where the tree would read a
// text differently it asks for the tree instead: markup inside a text, or a CDATA section after
// leading blanks (the tree drops those blanks).
class AnswerReader final : public platform::xml::XmlStreamHandler {
public:
    explicit AnswerReader(ItemTexts& texts) : texts_(texts) {}

    bool isGps() const { return isGps_; }
    bool needsTree() const { return needsTree_; }
    std::optional<std::string>& result() { return result_; }

    // Depth 1 must be GPS. At depth 2 an item starts a new run of texts and the first result
    // starts the result text. At depth 3 inside an item each element is a field. Other elements
    // are ignored.
    bool startElement(platform::xml::XmlName element) override {
        const std::string_view name = element.local;
        ++depth_;
        // An element inside a text being read is markup within a text, which only the tree reads
        // correctly.
        if (target_ != Target::none) return askForTree();
        if (depth_ == 1) {
            isGps_ = name == "GPS";
            // Returning false for any other root stops the stream without asking for the tree, so
            // parse gives an empty envelope.
            return isGps_;
        }
        if (depth_ == 2) {
            inItem_ = name == "item";
            if (inItem_) {
                texts_.startItem();
            } else if (name == "result" && !result_) {
                result_.emplace();
                target_ = Target::result;
            }
        } else if (depth_ == 3 && inItem_) {
            // A refused field stops the stream without asking for the tree, which leaves the
            // envelope empty.
            if (!texts_.startField(tagNumber(element))) return false;
            target_ = Target::field;
        }
        return true;
    }

    bool endElement() override {
        target_ = Target::none;  // markup inside a text was refused, so this ends the text
        if (depth_ == 2) inItem_ = false;
        --depth_;
        return true;
    }

    bool text(std::string_view piece) override { return target_ == Target::none || add(piece); }

    // A CDATA section is read in place unless blanks precede it in the same text.
    bool cdata(std::string_view piece) override {
        if (target_ == Target::none) return true;
        if (blanksSoFar()) return askForTree();
        return add(piece);
    }

    // A comment or processing instruction inside a text changes how the tree assembles it.
    bool otherNode() override { return target_ == Target::none || askForTree(); }

private:
    enum class Target { none, result, field };

    // Whether the text read so far is blanks only, which the tree drops before a CDATA section.
    bool blanksSoFar() const {
        const std::string_view sofar = target_ == Target::result ? std::string_view(*result_) : texts_.lastText();
        // An empty text is not blanks, so a CDATA section at the very start of a text stays on the
        // stream path.
        return !sofar.empty() && std::all_of(sofar.begin(), sofar.end(), isBlank);
    }

    bool add(std::string_view piece) {
        if (target_ == Target::result) return addToResult(piece);
        return texts_.append(piece);
    }

    // Once an answer: kept out of the way of the fields' texts.
    [[gnu::noinline]] bool addToResult(std::string_view piece) {
        *result_ += piece;
        return true;
    }

    // The tag's number in the texts, looked up at the name's first sight only.
    std::uint32_t tagNumber(platform::xml::XmlName element) {
        // The table is indexed by the stream's name number and grows on demand, with new slots
        // marked unnumbered.
        if (element.index >= tagNumbers_.size()) tagNumbers_.resize(element.index + 1, kUnnumbered);
        std::uint32_t& number = tagNumbers_[element.index];
        if (number == kUnnumbered) number = texts_.tagNumber(element.local);
        return number;
    }

    // Returning false stops the stream. parse sees the stopped outcome together with needsTree and
    // rereads the bytes as a tree.
    bool askForTree() {
        needsTree_ = true;
        return false;
    }

    static constexpr std::uint32_t kUnnumbered = ~std::uint32_t{0};

    ItemTexts& texts_;
    std::vector<std::uint32_t> tagNumbers_;  // by the stream's name number
    std::optional<std::string> result_;
    int depth_ = 0;
    bool isGps_ = false;
    bool inItem_ = false;
    bool needsTree_ = false;
    Target target_ = Target::none;
};

}  // namespace

std::string_view GpsEnvelope::elementText(platform::xml::XmlNode element, std::string& scratch) {
    const xmlNode* node = element.raw();
    // An element with no children has the empty text.
    if (node == nullptr || node->children == nullptr) return {};
    const xmlNode* only = node->children;
    if (only->next == nullptr && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE)) {
        return only->content == nullptr ? std::string_view{}
                                        : std::string_view(reinterpret_cast<const char*>(only->content));
    }
    // Mixed or nested children go through the node's full text. The returned view then points into
    // scratch and lasts until scratch changes.
    scratch = element.text();
    return scratch;
}

std::optional<std::string> GpsEnvelope::Item::text(std::string_view tag) const {
    std::optional<std::string> found;
    // Every field of the item is visited, but only the first match is kept, so a repeated tag
    // yields its first text.
    texts_->forEachField(index_, [&](std::uint32_t number, std::string_view text) {
        if (!found && texts_->tagName(number) == tag) found.emplace(text);
    });
    return found;
}

GpsEnvelope GpsEnvelope::parse(std::string_view bytes) {
    using platform::xml::XmlStream;
    GpsEnvelope envelope;
    ItemTexts texts;
    AnswerReader reader(texts);
    const XmlStream::Outcome outcome = XmlStream::read(bytes, reader);
    // Any outcome other than those handled here leaves the envelope with no result and no items.
    if (outcome == XmlStream::Outcome::read && reader.isGps()) {
        envelope.keep(std::move(reader.result()), std::move(texts));
    } else if (outcome == XmlStream::Outcome::documentType ||
               (outcome == XmlStream::Outcome::stopped && reader.needsTree())) {
        std::optional<std::string> result;
        ItemTexts fromTree;
        if (readTree(bytes, result, fromTree)) envelope.keep(std::move(result), std::move(fromTree));
    }
    return envelope;
}

// Only the root's direct children are examined. Non-element children of an item are skipped, and a
// refused field or text rejects the whole document.
bool GpsEnvelope::readTree(std::string_view bytes, std::optional<std::string>& result, ItemTexts& texts) {
    auto parsed = platform::xml::XmlDocument::parse(bytes);
    const auto* document = std::get_if<platform::xml::XmlDocument>(&parsed);
    if (document == nullptr) return false;
    const xmlNode* root = document->root().raw();
    if (root == nullptr || !isNamed(root, "GPS")) return false;
    std::string scratch;
    for (xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (!result && isNamed(child, "result")) {
            result = std::string(elementText(platform::xml::XmlNode(child), scratch));
        } else if (isNamed(child, "item")) {
            texts.startItem();
            for (xmlNode* field = child->children; field != nullptr; field = field->next) {
                if (field->type != XML_ELEMENT_NODE) continue;
                if (!texts.startField(reinterpret_cast<const char*>(field->name))) return false;
                if (!texts.append(elementText(platform::xml::XmlNode(field), scratch))) return false;
            }
        }
    }
    return true;
}

void GpsEnvelope::keep(std::optional<std::string> result, ItemTexts texts) {
    auto shared = std::make_shared<const ItemTexts>(std::move(texts));
    result_ = std::move(result);
    // Every Item holds the same shared texts and only its own index into them.
    items_.reserve(shared->itemCount());
    for (std::size_t i = 0; i < shared->itemCount(); ++i) items_.push_back(Item(shared, static_cast<std::uint32_t>(i)));
}

}  // namespace tracker
