/*
 * Feeds small XML texts to readDocument and checks which error comes back, what stays in the
 * document and where a syntax error is reported. A table pairs each text with its expected
 * ReadError, and one loop reads them all, each into a new document. Document type declarations are
 * refused whether their entities are internal or external, and nesting is tested on both sides of
 * kMaxElementDepth.
 */
#include <gtest/gtest.h>

#include "xml/xml_reading.h"

#include <string>

namespace {

// nested(2) gives <e><e></e></e>, so depth counts the root element as level one.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

using vantor::xml::ReadError;

TEST(XmlReading, RefusesDocumentTypesAndDeepNesting)
{
    struct Case {
        const char* what;
        std::string text;
        ReadError error;
    };
    const Case cases[] = {
        {"plain document", "<?xml version=\"1.0\"?><a x=\"1\"><b/></a>", ReadError::None},
        {"nested as deep as allowed", nested(vantor::xml::kMaxElementDepth), ReadError::None},
        {"one level deeper", nested(vantor::xml::kMaxElementDepth + 1), ReadError::TooDeep},
        {"external entity", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
         ReadError::DtdProhibited},
        {"internal entity", "<!DOCTYPE a [<!ENTITY x \"lol\">]><a/>", ReadError::DtdProhibited},
        {"external document type", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", ReadError::DtdProhibited},
        {"unclosed element", "<a><b></a>", ReadError::Syntax},
        {"no element", "<?xml version=\"1.0\"?><!-- nothing -->", ReadError::NoRootElement},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        const vantor::xml::ReadResult result =
            vantor::xml::readDocument(doc, c.text.data(), c.text.size(), pugi::parse_default, pugi::encoding_utf8);
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_EQ(static_cast<bool>(result), c.error == ReadError::None) << c.what;
        // Only these two refusals are held to an empty document; for syntax errors and a missing
        // root the test makes no demand on the content.
        if (c.error == ReadError::DtdProhibited || c.error == ReadError::TooDeep) {
            EXPECT_FALSE(doc.document_element()) << c.what << ": nothing of a refused document is kept";
        }
        if (c.error != ReadError::None) {
            EXPECT_FALSE(result.description.empty()) << c.what;
        }
    }
}

TEST(XmlReading, SyntaxErrorsTellWhere)
{
    const std::string text = "<a>\n<b>\n</a>";
    pugi::xml_document doc;
    const auto result = vantor::xml::readDocument(doc, text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    ASSERT_EQ(result.error, ReadError::Syntax);
    // Each of the first two lines takes four characters with its line break, so the closing tag
    // that does not match starts at offset 8.
    EXPECT_GE(result.offset, 8); // at or after the wrong closing tag
}

} // namespace
