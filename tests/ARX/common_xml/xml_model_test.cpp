/*
 * Checks the XML tree in memory: how nodes and attributes are added and found, what closing and
 * deleting leave behind, and how a tree and its entity references are written as text. Trees are
 * built with AppendChild and AppendAttr or read with Load, and most are judged by the exact string
 * from GetXML, so every tab, blank and line break in the expected texts counts. The output options
 * travel into GetXML by pointer and carry the indent depth, which must come back as it was. The
 * last test asks the entity table directly, without a tree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "xml/xml_node.h"

namespace {

TEST(XmlModel, LookupsByIndexAndName)
{
    XmlNode root;
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(root.GetChild(0), nullptr);
    XmlNode* first = root.AppendChild(L"Block", L"B1");
    // A null value is accepted and reads back as an empty string.
    XmlNode* second = root.AppendChild(L"Block", nullptr);
    root.AppendChild(L"block");
    EXPECT_EQ(root.GetChildCount(), 3);
    // An index below zero or equal to the count gives null, so callers may probe without checking
    // the range first.
    EXPECT_EQ(root.GetChild(-1), nullptr);
    EXPECT_EQ(root.GetChild(3), nullptr);
    EXPECT_EQ(root.GetChild(1), second);
    EXPECT_EQ(second->parent, &root);
    EXPECT_EQ(second->value, L"");
    // Of two children with the same name the first is found, and case matters: "block" and "BLOCK"
    // are other names.
    EXPECT_EQ(root.GetChildByName(L"Block"), first);
    EXPECT_EQ(root.GetChildByName(L"BLOCK"), nullptr);

    XmlAttr* layer = root.AppendAttr(L"layer", L"L1");
    // A repeated name is added, not merged; lookups go on finding the first, L1.
    root.AppendAttr(L"layer", L"L2");
    root.AppendAttr(L"empty", L"");
    EXPECT_EQ(layer->owner, &root);
    EXPECT_EQ(root.GetAttr(L"layer"), layer);
    EXPECT_STREQ(root.GetAttrValue(L"layer"), L"L1");
    // An attribute that is present but empty gives "", a missing one gives null, so a caller can
    // tell the two apart.
    EXPECT_STREQ(root.GetAttrValue(L"empty"), L"");
    EXPECT_EQ(root.GetAttrValue(L"Layer"), nullptr);
    EXPECT_EQ(root.GetAttrValue(L"missing"), nullptr);
}

// Close empties the children and attributes but leaves the node's own name and value, so it is not
// a full reset.
TEST(XmlModel, CloseKeepsNameAndValue)
{
    XmlNode root;
    root.name = L"Legend";
    root.value = L"v";
    root.AppendChild(L"Table")->AppendChild(L"Block");
    root.AppendAttr(L"a", L"1");
    root.Close();
    EXPECT_EQ(root.name, L"Legend");
    EXPECT_EQ(root.value, L"v");
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(root.attributes.GetSize(), 0);
}

// Nodes share one pool of slots: trees made, read and deleted in any order
// keep their own nodes, also after every tree was gone once.
TEST(XmlModel, TreesKeepTheirNodesWhateverIsDeletedAroundThem)
{
    const std::wstring text = L"<r a=\"1\"><b>x</b><c d=\"2\"/></r>";
    auto first = std::make_unique<XmlNode>();
    ASSERT_NE(first->Load(text.c_str()), nullptr);
    XmlNode second;
    ASSERT_NE(second.Load(text.c_str()), nullptr);
    XmlNode* extra = second.AppendChild(L"e", L"y");
    extra->AppendAttr(L"f", L"3");
    // The first tree goes while the second is still in use; the third is then loaded with the
    // first one's slots free again.
    first.reset();
    XmlNode third;
    ASSERT_NE(third.Load(text.c_str()), nullptr);
    // Deleting a child does not take it out of its parent's list, so the entry has to be removed
    // as well, or the parent would keep a dangling pointer.
    delete second.GetChild(0);
    second.children.RemoveAt(0);
    // With b gone the children are c and e, so index 1 is now e, the node that extra points to.
    second.GetChild(1)->AppendChild(L"g");
    EXPECT_EQ(second.GetXML(), L"\r\n<r a=\"1\" >\r\n\t<c d=\"2\" />\r\n\t<e f=\"3\" >\r\n\t\t<g/>\r\n\t\ty\r\n\t</e>\r\n</r>");
    EXPECT_EQ(third.GetXML(), L"\r\n<r a=\"1\" >\r\n\t<b>x</b>\r\n\t<c d=\"2\" />\r\n</r>");
    second.Close();
    third.Close();
    // Every tree has been closed or deleted by now, so this load starts from a pool with no live
    // nodes in it.
    XmlNode again;
    ASSERT_NE(again.Load(text.c_str()), nullptr);
    EXPECT_EQ(again.GetXML(), L"\r\n<r a=\"1\" >\r\n\t<b>x</b>\r\n\t<c d=\"2\" />\r\n</r>");
}

// Root Legend > Table (one attribute) > Block (one attribute, value B1).
void BuildLegend(XmlNode& root)
{
    root.name = L"Legend";
    XmlNode* table = root.AppendChild(L"Table");
    table->AppendAttr(L"name", L"T1");
    table->AppendChild(L"Block", L"B1")->AppendAttr(L"layer", L"L1");
}

// Each case builds a fresh root and compares the whole output. An element with attributes has a
// blank before its closing '>' because each attribute is written with a blank after it.
TEST(XmlWriter, WritesTreesAsTheFilesExpectThem)
{
    struct Case {
        const char* what;
        std::function<void(XmlNode&)> build;
        bool newLines;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"legend example", BuildLegend, true,
         L"\r\n<Legend>\r\n\t<Table name=\"T1\" >\r\n\t\t<Block layer=\"L1\" >B1</Block>\r\n\t</Table>\r\n</Legend>"},
        {"without line breaks", BuildLegend, false,
         L"<Legend><Table name=\"T1\" ><Block layer=\"L1\" >B1</Block></Table></Legend>"},
        {"empty element", [](XmlNode& n) { n.name = L"a"; }, true, L"\r\n<a/>"},
        {"empty element with attributes",
         [](XmlNode& n) {
             n.name = L"a";
             // Attributes are written in the order they were added, and a repeated name is written
             // twice.
             n.AppendAttr(L"x", L"1");
             n.AppendAttr(L"x", L"2");
         },
         false, L"<a x=\"1\" x=\"2\" />"},
        {"value on one line", [](XmlNode& n) { n.name = L"a"; n.value = L"text"; }, true, L"\r\n<a>text</a>"},
        {"five special characters",
         [](XmlNode& n) {
             n.name = L"a";
             n.value = L"<&'\">";
             n.AppendAttr(L"v", L"<&'\">");
         },
         false, L"<a v=\"&lt;&amp;&apos;&quot;&gt;\" >&lt;&amp;&apos;&quot;&gt;</a>"},
        {"value after the children, white space unchanged",
         [](XmlNode& n) {
             n.name = L"a";
             // The value is set before the child is added but is written after it, on a line of
             // its own; the child's blank and tab go out unchanged.
             n.value = L"v&";
             n.AppendChild(L"b", L" \t");
         },
         true, L"\r\n<a>\r\n\t<b> \t</b>\r\n\tv&amp;\r\n</a>"},
        {"comment and CDATA verbatim",
         [](XmlNode& n) {
             n.name = L"a";
             XmlNode* c = n.AppendChild(L"#COMMENT", L" <c> ");
             // The kind is set by hand, since AppendChild takes just a name and a value. The names
             // #COMMENT and #CDATA do not show in the output, and neither text is encoded.
             c->kind = kXmlComment;
             XmlNode* d = n.AppendChild(L"#CDATA", L"x<&y");
             d->kind = kXmlCData;
         },
         true, L"\r\n<a>\r\n\t<!-- <c> -->\r\n\t<![CDATA[x<&y]]>\r\n</a>"},
    };
    for (const Case& c : cases) {
        XmlNode root;
        c.build(root);
        XmlOutputOptions options;
        options.newLines = c.newLines;
        EXPECT_EQ(root.GetXML(&options), c.text) << c.what;
        // The depth is back at 0 after the nested levels, so the same options can serve another
        // call.
        EXPECT_EQ(options.indentDepth, 0) << c.what;
    }
}

TEST(XmlWriter, DefaultOptionsAndUnencodedValues)
{
    XmlNode root;
    root.name = L"a";
    root.value = L"1 < 2";
    EXPECT_EQ(root.GetXML(), L"\r\n<a>1 &lt; 2</a>");
    XmlOutputOptions raw;
    // Encoding needs both the flag and a table. The flag is turned off first, then set again with
    // a null table, and each alone leaves '<' as it is.
    raw.encodeEntities = false;
    EXPECT_EQ(root.GetXML(&raw), L"\r\n<a>1 < 2</a>");
    raw.encodeEntities = true;
    raw.entities = nullptr;
    EXPECT_EQ(root.GetXML(&raw), L"\r\n<a>1 < 2</a>");
    // A subtree is written at the depth the caller sets.
    XmlOutputOptions nested;
    // Depth 2 puts two tabs before the element, and the depth is still 2 afterwards.
    nested.indentDepth = 2;
    EXPECT_EQ(root.GetXML(&nested), L"\r\n\t\t<a>1 &lt; 2</a>");
    EXPECT_EQ(nested.indentDepth, 2);
    XmlAttr attr;
    attr.name = L"n";
    attr.value = L"\"q\"";
    EXPECT_EQ(attr.GetXML(&XmlDefaultOptions), L"n=\"&quot;q&quot;\" ");
}

TEST(XmlEntities, DecodeOnlyWholeReferencesAndEncodeEveryTableCharacter)
{
    // Here decoded is the text handed to DecodeReferences, and encoded is what it must return.
    struct Case {
        const wchar_t* decoded;
        const wchar_t* encoded;
    };
    const XmlEntityTable& table = XmlDefaultEntities;
    // A reference counts only with its semicolon and a name from the table; others stay as
    // written, numeric ones too. Decoding is a single pass: "&amp;lt;" becomes "&lt;", not "<".
    const Case decode[] = {
        {L"&lt;x&gt;", L"<x>"},
        {L"&amp", L"&amp"},
        {L"&amp b &amp;", L"&amp b &"},
        {L"&quot;&apos;&amp;lt;", L"\"'&lt;"},
        {L"&unknown; &#60; &", L"&unknown; &#60; &"},
        {L"", L""},
    };
    for (const Case& c : decode)
        EXPECT_EQ(table.DecodeReferences(c.decoded), c.encoded) << c.decoded;
    EXPECT_EQ(table.EncodeReferences(L"<&'\">"), L"&lt;&amp;&apos;&quot;&gt;");
    EXPECT_EQ(table.EncodeReferences(L"plain"), L"plain");
    ASSERT_NE(table.FindByChar(L'&'), nullptr);
    // The length counts the ampersand and the semicolon: "&amp;" is 5.
    EXPECT_EQ(table.FindByChar(L'&')->referenceLength, 5);
    EXPECT_EQ(table.FindByChar(L'x'), nullptr);
    // Both lookups must give the same table entry, since the pointers themselves are compared.
    EXPECT_EQ(table.FindByReference(L"&gt;"), table.FindByChar(L'>'));
    EXPECT_EQ(table.FindByReference(L"&gt"), nullptr);
}

}  // namespace
