/*
 * Turns an XML buffer into a map from key to text. The buffer is parsed whole, then one pass over
 * the root's child elements fills the map; the first fault ends the work without a table, and
 * Refuse hands its reason to the caller.
 */
#include "narrative/localisation/string_table.h"

#include <pugixml.hpp>

namespace Orvik::Utility {
namespace {
// Returning nullopt_t lets a caller store the reason and give up in a single return; a null
// `error` drops the reason.
std::nullopt_t Refuse(std::string* error, std::string why) {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
}
}  // namespace

std::optional<StringTable> ReadStringTable(std::string_view xml, std::string* error) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) return Refuse(error, std::string("not a well-formed XML document: ") + parsed.description() + " at byte " +
                                          std::to_string(parsed.offset));
    const pugi::xml_node root = document.document_element();  // a parsed document has one
    StringTable table;
    int entry = 0;
    for (const pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;  // comments and spaces between entries
        // Only elements are counted, from 1, so a comment does not shift the number shown in the
        // error.
        ++entry;
        const pugi::xml_attribute id = node.attribute("id");
        const pugi::xml_attribute text = node.attribute("text");
        // This tests that the attributes exist, so an empty text is accepted.
        if (!id || !text) return Refuse(error, "entry " + std::to_string(entry) + " lacks its \"id\" or \"text\" attribute");
        if (!table.emplace(id.value(), text.value()).second)
            return Refuse(error, std::string("the key \"") + id.value() + "\" is given twice");
    }
    return table;
}

}  // namespace Orvik::Utility
