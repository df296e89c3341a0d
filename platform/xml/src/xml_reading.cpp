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

namespace {

// The rules every document obeys, once pugixml has parsed it from data.
ReadResult checkParsed(pugi::xml_document& doc, const pugi::xml_parse_result& parsed, const char* data,
                       std::size_t size)
{
    ReadResult result;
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
            // pugixml keeps no position of a document type: found in the text (8-bit
            // encodings), before the reset frees a buffer the document owns.
            const std::size_t at = std::string_view(data, size).find("<!DOCTYPE");
            result.offset = at == std::string_view::npos ? 0 : static_cast<std::ptrdiff_t>(at);
            doc.reset();
            result.error = ReadError::DtdProhibited;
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

} // namespace

ReadResult readDocument(pugi::xml_document& doc, const char* data, std::size_t size, unsigned options,
                        pugi::xml_encoding encoding)
{
    const pugi::xml_parse_result parsed = doc.load_buffer(data, size, options | pugi::parse_doctype, encoding);
    return checkParsed(doc, parsed, data, size);
}

ReadResult readDocumentInPlace(pugi::xml_document& doc, void* buffer, std::size_t size, unsigned options,
                               pugi::xml_encoding encoding)
{
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace_own(buffer, size, options | pugi::parse_doctype, encoding);
    return checkParsed(doc, parsed, static_cast<const char*>(buffer), size);
}

} // namespace vantor::xml
