#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace kit::xml {

class Document;

// A cheap handle to one element; it keeps its document alive. The reads that can fail throw
// XmlError with the exact texts below, where <element> is this element's name.
class Element {
  public:
    std::string name() const;

    // The element children in document order; text, comments and other nodes are passed over.
    std::vector<Element> elements() const;

    // The first child element of that name. Missing: "<element> is missing element <name>".
    Element node(std::string_view name) const;

    // All child elements of that name, in document order.
    std::vector<Element> nodes(std::string_view name) const;

    // The attribute's text. Missing: "<element> is missing attribute <name>".
    std::string att(std::string_view name) const;

    bool has(std::string_view name) const;

    // The text of the element's only child, plain text or CDATA; whitespace-only text counts.
    // A CDATA section with only blank text beside it counts as that one child.
    // No child, or a child that is not text: "<element> does not have data".
    // More than one node: "<element> does not only have data".
    std::string innerData() const;

  private:
    friend class Document;
    Element(std::shared_ptr<const Document> document, pugi::xml_node_struct* node)
        : document_(std::move(document)), node_(node) {}

    std::shared_ptr<const Document> document_;
    pugi::xml_node_struct* node_;
};

}  // namespace kit::xml
