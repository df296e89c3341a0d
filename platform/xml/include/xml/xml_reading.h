// Documents parsed from outside files, under one set of rules for every reader
// of the platform: a document type declaration is refused (so no entity, internal
// or external, is ever expanded) and elements nest at most kMaxElementDepth deep,
// so that readers walking the tree recursively stay within their stack. Text of
// an 8-bit encoding or UTF-8 holding a control character (other than tab and
// line ends) or text outside the root element is refused at its offset, as
// a syntax error.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor::xml {

constexpr int kMaxElementDepth = 256;

enum class ReadError { None, Syntax, NoRootElement, DtdProhibited, TooDeep };

struct ReadResult {
    ReadError error = ReadError::None;
    std::ptrdiff_t offset = 0; // where the text went wrong (syntax errors)
    std::string description;   // in plain words
    // The encoding the text was read in: the one asked for, or what
    // pugixml found under encoding_auto (a byte-order mark, the first bytes).
    pugi::xml_encoding encoding = pugi::encoding_auto;
    explicit operator bool() const { return error == ReadError::None; }
};

// Parses size bytes at data into doc with pugixml's options (document type
// nodes are always parsed, to be refused) and encoding.
ReadResult readDocument(pugi::xml_document& doc, const char* data, std::size_t size, unsigned options,
                        pugi::xml_encoding encoding);

// As readDocument, parsing in place in a buffer allocated with pugixml's
// allocation function; doc takes it over whatever the outcome. For files of
// hundreds of megabytes, where a second copy of the text would count.
ReadResult readDocumentInPlace(pugi::xml_document& doc, void* buffer, std::size_t size, unsigned options,
                               pugi::xml_encoding encoding);

// The deepest nesting of elements below root (its children are at depth 1).
int elementDepth(pugi::xml_node root);

// An element's text as the XML gives it: every run of its own text, CDATA
// sections and references decoded included, in order (pugixml's child_value
// gives only the first run, so "1 <![CDATA[2]]> 3" would read as "1 "). The
// tree's own text where it is one run, else joined in buffer.
std::string_view elementText(pugi::xml_node element, std::string& buffer);

} // namespace vantor::xml
