/*
 * Checks that a tree written by GetXML can be read again with nothing lost, first by the project's
 * own Load and then by Python's ElementTree. Each test starts from the tree that BuildTree makes
 * and compares a dump of what was read with a dump of the original or with a fixed text. Written
 * without line breaks the tree loads back as it is, while the indented form needs its values
 * trimmed on reading.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_output.h"
#include "xml/xml_node.h"
#include "xml_tree_dump.h"

namespace {

const wchar_t kSpecial[] = L"<&'\">";

// A legend-like tree built node by node, the five special characters in
// names' values and attributes.
void BuildTree(XmlNode& root)
{
    root.name = L"Legend";
    root.AppendAttr(L"file", L"vq_legend.xml");
    XmlNode* table = root.AppendChild(L"Table");
    table->AppendAttr(L"title", kSpecial);
    table->AppendAttr(L"empty", L"");
    for (int i = 0; i < 3; ++i) {
        // The middle block gets the special characters, so they are tested in an element's value
        // as well as in an attribute.
        XmlNode* block = table->AppendChild(L"Block", i == 1 ? kSpecial : L"Schacht \u00d6l");
        block->AppendAttr(L"layer", L"L-1");
        block->AppendAttr(L"spacing", L"2.5");
    }
    XmlNode* comment = table->AppendChild(L"#COMMENT", L" kept ");
    comment->kind = kXmlComment;
    XmlNode* data = table->AppendChild(L"#CDATA", L"raw <text> & more");
    data->kind = kXmlCData;
    table->AppendChild(L"Empty");
    root.AppendChild(L"Style", L"a 'b' \"c\"");
}

TEST(XmlRoundTrip, TreeWrittenWithoutLineBreaksLoadsBackEqual)
{
    XmlNode built;
    BuildTree(built);
    XmlOutputOptions options;
    // Without indentation there is no white space between the tags that Load could take for a
    // parent's value.
    options.newLines = false;
    const CString text = built.GetXML(&options);
    XmlParseInfo info;
    XmlNode loaded;
    // Load returns the position where it stopped; the end of the text means that nothing was left
    // over.
    EXPECT_EQ(loaded.Load(text, &info), text.GetString() + text.GetLength());
    EXPECT_FALSE(info.errorOccurred);
    EXPECT_EQ(DumpTree(loaded), DumpTree(built));
    EXPECT_EQ(loaded.GetChild(0)->GetChild(1)->value, kSpecial);
    EXPECT_EQ(loaded.GetChild(0)->GetChild(3)->kind, kXmlComment);
}

TEST(XmlRoundTrip, IndentedTreeLoadsBackEqualWithValuesTrimmed)
{
    XmlNode built;
    BuildTree(built);
    const CString text = built.GetXML();
    XmlParseInfo info;
    info.trimValues = true;  // the indentation would otherwise become the parents' values
    XmlNode loaded;
    EXPECT_NE(loaded.Load(text, &info), nullptr);
    EXPECT_FALSE(info.errorOccurred);
    EXPECT_EQ(DumpTree(loaded), DumpTree(built));
}

// Encodes one to three bytes per character, which reaches up to U+FFFF and covers this tree.
// U+00D6 gives C3 96: 0xD6 >> 6 is 3, and the low six bits are 0x16.
std::string Utf8(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned c = static_cast<unsigned>(text.GetString()[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Python's own parser as the outside judge of what we write: it must read
// the same elements, attributes and texts.
TEST(XmlRoundTrip, OutsideParserReadsWhatWeWrite)
{
    XmlNode built;
    BuildTree(built);
    const std::filesystem::path file = vantor::test::outputPath("legend.xml");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Python opens it.
    std::ofstream(file, std::ios::binary) << Utf8(built.GetXML());
    // The script prints an element as its tag, =text, ~tail, [attribute=value] and {child}. Text
    // and tail are stripped, so the indentation does not show.
    const std::string command =
        "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as ET\n"
        "def dump(e):\n"
        "    out = e.tag + ('=' + repr(e.text.strip()) if e.text and e.text.strip() else '')\n"
        "    out += ('~' + repr(e.tail.strip())) if e.tail and e.tail.strip() else ''\n"
        "    out += ''.join('[%s=%r]' % a for a in e.attrib.items())\n"
        "    return out + ''.join('{' + dump(c) + '}' for c in e)\n"
        "print(dump(ET.parse(sys.argv[1]).getroot()))\" " + file.string();
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096] = {};
    // fread goes on until the buffer is full or the pipe ends, so one call gathers the whole
    // output; one byte less than the buffer is asked for, which leaves a closing zero.
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    // pclose waits for Python and returns its status, so a text that the parser rejects fails
    // here.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(std::string(buffer, read),
              "Legend[file='vq_legend.xml']"
              // ElementTree drops the comment, so the CDATA text is the last Block's tail.
              "{Table[title='<&\\'\">'][empty='']"
              "{Block='Schacht \xc3\x96l'[layer='L-1'][spacing='2.5']}"
              "{Block='<&\\'\">'[layer='L-1'][spacing='2.5']}"
              "{Block='Schacht \xc3\x96l'~'raw <text> & more'[layer='L-1'][spacing='2.5']}"
              "{Empty}}"
              "{Style='a \\'b\\' \"c\"'}\n");
}

}  // namespace
