/*
 * Reads one element of a pugixml tree: each method rebuilds a pugi::xml_node from the stored node
 * pointer, and every Element it returns carries the same document pointer, so the tree outlives
 * all its handles. Failed reads throw XmlError with texts built from this element's name.
 */
#include "kit/xml/Element.h"

#include <pugixml.hpp>

#include "kit/xml/XmlError.h"

namespace kit::xml {
namespace {

bool isText(const pugi::xml_node& n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

bool isBlankText(const pugi::xml_node& n) {
    // Only plain text can be blank, never CDATA; the accepted characters are space and tab through
    // carriage return, and empty text counts as blank.
    if (n.type() != pugi::node_pcdata) return false;
    for (const char* c = n.value(); *c; ++c) {
        if (!(*c == ' ' || (*c >= '\t' && *c <= '\r'))) return false;
    }
    return true;
}

}  // namespace

std::string Element::name() const {
    return pugi::xml_node(node_).name();
}

std::vector<Element> Element::elements() const {
    std::vector<Element> result;
    for (pugi::xml_node child : pugi::xml_node(node_).children()) {
        if (child.type() == pugi::node_element)
            result.push_back(Element(document_, child.internal_object()));
    }
    return result;
}

Element Element::node(std::string_view name) const {
    // Copied to a std::string because pugixml takes nul-terminated names and a string_view need
    // not end in one.
    const std::string wanted(name);
    const pugi::xml_node child = pugi::xml_node(node_).child(wanted.c_str());
    if (!child) throw XmlError(this->name() + " is missing element " + wanted);
    return Element(document_, child.internal_object());
}

std::vector<Element> Element::nodes(std::string_view name) const {
    const std::string wanted(name);
    std::vector<Element> result;
    for (pugi::xml_node child : pugi::xml_node(node_).children(wanted.c_str())) {
        result.push_back(Element(document_, child.internal_object()));
    }
    return result;
}

std::string Element::att(std::string_view name) const {
    const std::string wanted(name);
    const pugi::xml_attribute attribute = pugi::xml_node(node_).attribute(wanted.c_str());
    if (!attribute) throw XmlError(this->name() + " is missing attribute " + wanted);
    return attribute.value();
}

bool Element::has(std::string_view name) const {
    const std::string wanted(name);
    return static_cast<bool>(pugi::xml_node(node_).attribute(wanted.c_str()));
}

std::string Element::innerData() const {
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child : pugi::xml_node(node_).children()) children.push_back(child);

    if (children.empty()) throw XmlError(name() + " does not have data");
    // A lone text child is returned as is, whitespace included.
    if (children.size() == 1) {
        if (!isText(children[0])) throw XmlError(name() + " does not have data");
        return children[0].value();
    }
    // Blank text on either side of one CDATA section is layout, not content.
    std::size_t first = 0;
    std::size_t last = children.size();
    // At most one blank node is dropped from each end, so two blank texts in a row on one side
    // still throw.
    if (isBlankText(children[first])) ++first;
    if (last > first && isBlankText(children[last - 1])) --last;
    // A newline, a CDATA section holding x and a newline are three children; first becomes 1 and
    // last 2, leaving the CDATA, so the result is x. Blank texts around a comment leave the
    // comment, which throws.
    if (last - first == 1 && children[first].type() == pugi::node_cdata)
        return children[first].value();
    throw XmlError(name() + " does not only have data");
}

}  // namespace kit::xml
