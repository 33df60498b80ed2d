#pragma once
#include <memory>
#include <string_view>

#include "kit/xml/Element.h"

namespace pugi {
class xml_document;
}

namespace kit::xml {

// A parsed XML document. Elements taken from it share its ownership, so a document lives as
// long as any of its elements is held.
//
// Reading rules: the standard entities and character references are decoded in text and
// attributes; no other entity is expanded and nothing outside the text is ever loaded, so
// downloaded documents are safe to read. Whitespace-only text and comments are kept as nodes,
// because Element::innerData counts them.
class Document : public std::enable_shared_from_this<Document> {
  public:
    // Throws XmlError("XML parse error: <description> at offset N") for malformed text,
    // including text with no element at all.
    static std::shared_ptr<const Document> parse(std::string_view text);

    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The first element of the document; the prolog and comments before it are passed over.
    Element root() const;

  private:
    Document();
    std::unique_ptr<pugi::xml_document> doc_;
};

// Parses the text and returns its first element (Document::parse(text)->root()).
Element parseRoot(std::string_view text);

}  // namespace kit::xml
