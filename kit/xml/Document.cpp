#include "kit/xml/Document.h"

#include <pugixml.hpp>

#include "kit/xml/XmlError.h"

namespace kit::xml {
namespace {

// pugixml drops whitespace-only text and comments by default; both are nodes that decide what
// innerData answers. DOCTYPE declarations are skipped and their entities never expanded.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;

}  // namespace

Document::Document() : doc_(std::make_unique<pugi::xml_document>()) {}
Document::~Document() = default;

std::shared_ptr<const Document> Document::parse(std::string_view text) {
    std::shared_ptr<Document> document(new Document());
    const pugi::xml_parse_result result =
        document->doc_->load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_auto);
    if (!result) {
        throw XmlError(std::string("XML parse error: ") + result.description() + " at offset " +
                       std::to_string(result.offset));
    }
    return document;
}

Element Document::root() const {
    for (pugi::xml_node child : doc_->children()) {
        if (child.type() == pugi::node_element) {
            return Element(shared_from_this(), child.internal_object());
        }
    }
    throw XmlError("XML parse error: no root element");
}

Element parseRoot(std::string_view text) {
    return Document::parse(text)->root();
}

}  // namespace kit::xml
