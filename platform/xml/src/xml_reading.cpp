#include "xml/xml_reading.h"

#include <algorithm>
#include <string_view>

namespace vantor::xml {

int elementDepth(pugi::xml_node root)
{
    // Iterative: the depth is what is being bounded.
    int deepest = 0;
    int depth = 0;
    pugi::xml_node cur = root.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element)
            deepest = std::max(deepest, depth + 1);
        if (cur.first_child() && cur.type() == pugi::node_element) {
            cur = cur.first_child();
            ++depth;
            continue;
        }
        while (cur && !cur.next_sibling()) {
            cur = cur.parent();
            --depth;
            if (cur == root)
                return deepest;
        }
        if (cur)
            cur = cur.next_sibling();
    }
    return deepest;
}

ReadResult readDocument(pugi::xml_document& doc, const char* data, std::size_t size, unsigned options,
                        pugi::xml_encoding encoding)
{
    ReadResult result;
    const pugi::xml_parse_result parsed = doc.load_buffer(data, size, options | pugi::parse_doctype, encoding);
    if (parsed.status == pugi::status_no_document_element) {
        result.error = ReadError::NoRootElement;
        result.description = "XML document must have a top level element.";
        return result;
    }
    if (!parsed) {
        result.error = ReadError::Syntax;
        result.offset = parsed.offset;
        result.description = parsed.description();
        return result;
    }
    for (pugi::xml_node c : doc.children())
        if (c.type() == pugi::node_doctype) {
            doc.reset();
            result.error = ReadError::DtdProhibited;
            // pugixml keeps no position of a document type: found in the text (8-bit encodings).
            const std::size_t at = std::string_view(data, size).find("<!DOCTYPE");
            result.offset = at == std::string_view::npos ? 0 : static_cast<std::ptrdiff_t>(at);
            result.description = "DTD is prohibited.";
            return result;
        }
    if (!doc.document_element()) {
        result.error = ReadError::NoRootElement;
        result.description = "XML document must have a top level element.";
        return result;
    }
    if (elementDepth(doc) > kMaxElementDepth) {
        doc.reset();
        result.error = ReadError::TooDeep;
        result.description = "Elements are nested deeper than 256 levels.";
        return result;
    }
    return result;
}

} // namespace vantor::xml
