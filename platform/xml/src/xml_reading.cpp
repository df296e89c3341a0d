#include "xml/xml_reading.h"

#include <algorithm>
#include <cstdio>
#include <string>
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

// Whether the bytes are text of an 8-bit encoding or UTF-8, where every byte
// below 0x80 is the ASCII character itself: what the byte checks below read.
bool asciiCompatible(const char* data, std::size_t size, pugi::xml_encoding encoding)
{
    switch (encoding) {
    case pugi::encoding_utf16:
    case pugi::encoding_utf16_le:
    case pugi::encoding_utf16_be:
    case pugi::encoding_utf32:
    case pugi::encoding_utf32_le:
    case pugi::encoding_utf32_be:
    case pugi::encoding_wchar:
        return false;
    default:
        break;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    // A mark, or a zero byte in the first two (UTF-16 or UTF-32 without one).
    return !(size >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE) || b[0] == 0 ||
                           b[1] == 0));
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What pugixml passes over without a word: a control character (a zero byte
// ends its reading where it stands, reported lines later as a tag mismatch)
// and text before the root element; the offset of the first, else -1. Text
// after the last ">" goes into after (-1 when there is none): text after the
// root element where the document parses, else the document cut short.
std::ptrdiff_t outsideTheRules(std::string_view text, std::string& description, std::ptrdiff_t& after,
                                std::string& lastTag)
{
    after = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            char what[96];
            std::snprintf(what, sizeof what, "a control character (0x%02X), which XML text does not hold", c);
            description = what;
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    const auto refuse = [&](std::size_t at, const char* where) {
        description = std::string("text ") + where + " the root element";
        return static_cast<std::ptrdiff_t>(at);
    };
    // Before the root: a mark, blanks, the declaration, instructions and comments.
    std::size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < text.size()) {
        if (isSpace(text[at])) {
            ++at;
        } else if (text.substr(at, 4) == "<!--") {
            const std::size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos)
                return -1;  // the parser names it
            at = end + 3;
        } else if (text.substr(at, 2) == "<?") {
            const std::size_t end = text.find("?>", at + 2);
            if (end == std::string_view::npos)
                return -1;
            at = end + 2;
        } else if (text[at] == '<') {
            break;
        } else {
            return refuse(at, "before");
        }
    }
    // After it: blanks, instructions and comments back to the root's last ">".
    std::size_t end = text.size();
    while (end > at) {
        if (isSpace(text[end - 1])) {
            --end;
        } else if (end >= 3 && text.substr(end - 3, 3) == "-->") {
            const std::size_t begin = text.rfind("<!--", end - 3);
            if (begin == std::string_view::npos || begin < at)
                return -1;
            end = begin;
        } else if (end >= 2 && text.substr(end - 2, 2) == "?>") {
            const std::size_t begin = text.rfind("<?", end - 2);
            if (begin == std::string_view::npos || begin < at)
                return -1;
            end = begin;
        } else if (text[end - 1] == '>') {
            break;
        } else {
            const std::size_t last = text.rfind('>', end - 1);
            std::size_t words = last == std::string_view::npos ? at : last + 1;
            while (words < end && isSpace(text[words]))
                ++words;
            after = static_cast<std::ptrdiff_t>(words);
            if (last != std::string_view::npos) {
                const std::size_t open = text.rfind('<', last);
                if (open != std::string_view::npos && last - open < 1024)
                    lastTag.assign(text.substr(open, last + 1 - open));
            }
            return -1;
        }
    }
    return -1;
}

// The byte checks of a document's text; a result with no error when it
// passes them, and where text after the root element would stand in after.
ReadResult checkText(const char* data, std::size_t size, pugi::xml_encoding encoding, std::ptrdiff_t& after,
                     std::string& lastTag)
{
    ReadResult result;
    after = -1;
    if (!data || !asciiCompatible(data, size, encoding))
        return result;
    std::string description;
    const std::ptrdiff_t at = outsideTheRules(std::string_view(data, size), description, after, lastTag);
    if (at >= 0) {
        result.error = ReadError::Syntax;
        result.offset = at;
        result.description = description;
    }
    return result;
}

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

// A document that parsed, with text after the tag that closes its root
// element, is refused there (text after any other tag is a document cut
// short, which the reader names as it finds it).
ReadResult textAfterRoot(pugi::xml_document& doc, ReadResult parsed, std::ptrdiff_t after, const std::string& lastTag)
{
    if (!parsed || after < 0)
        return parsed;
    const std::string root = doc.document_element().name();
    std::string tag;
    for (char c : lastTag)
        if (!isSpace(c))
            tag += c;
    const bool rootClosed = tag == "</" + root + ">" ||
                            (tag.size() > root.size() + 2 && tag.compare(1, root.size(), root) == 0 && tag.ends_with("/>"));
    const bool besideRoot = tag.starts_with("<!--") || tag.starts_with("<?");
    if (!rootClosed && !besideRoot)
        return parsed;
    doc.reset();
    parsed.error = ReadError::Syntax;
    parsed.offset = after;
    parsed.description = "text after the root element";
    return parsed;
}

} // namespace

ReadResult readDocument(pugi::xml_document& doc, const char* data, std::size_t size, unsigned options,
                        pugi::xml_encoding encoding)
{
    std::ptrdiff_t after = -1;
    std::string lastTag;
    if (ReadResult refused = checkText(data, size, encoding, after, lastTag); !refused) {
        doc.reset();
        return refused;
    }
    const pugi::xml_parse_result parsed = doc.load_buffer(data, size, options | pugi::parse_doctype, encoding);
    ReadResult result = textAfterRoot(doc, checkParsed(doc, parsed, data, size), after, lastTag);
    result.encoding = parsed.encoding;
    return result;
}

ReadResult readDocumentInPlace(pugi::xml_document& doc, void* buffer, std::size_t size, unsigned options,
                               pugi::xml_encoding encoding)
{
    // Checked before the parse, which writes into the buffer.
    std::ptrdiff_t after = -1;
    std::string lastTag;
    if (ReadResult refused = checkText(static_cast<const char*>(buffer), size, encoding, after, lastTag); !refused) {
        doc.reset();
        pugi::get_memory_deallocation_function()(buffer);
        return refused;
    }
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace_own(buffer, size, options | pugi::parse_doctype, encoding);
    ReadResult result =
        textAfterRoot(doc, checkParsed(doc, parsed, static_cast<const char*>(buffer), size), after, lastTag);
    result.encoding = parsed.encoding;
    return result;
}

std::string_view elementText(pugi::xml_node element, std::string& buffer)
{
    // A first run of text may be kept as the element's own value
    // (parse_embed_pcdata); the runs after it are nodes of their own.
    const auto isText = [](pugi::xml_node n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; };
    std::string_view first = element.type() == pugi::node_element ? element.value() : "";
    pugi::xml_node c = element.first_child();
    while (c && !isText(c))
        c = c.next_sibling();
    if (first.empty() && c) {
        first = c.value();
        c = c.next_sibling();
    }
    while (c && !isText(c))
        c = c.next_sibling();
    if (!c)
        return first;
    buffer.assign(first);
    for (; c; c = c.next_sibling())
        if (isText(c))
            buffer += c.value();
    return buffer;
}

} // namespace vantor::xml
