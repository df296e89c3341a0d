#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/xml_node.h"
#include "xml_tree_dump.h"

namespace {

// Position -1: Load returns null.
constexpr int kNull = -1;

struct ParseCase {
    const wchar_t* text;
    int result;            // offset of Load's result, or kNull
    const wchar_t* tree;   // DumpTree of the node afterwards (also after an error)
    int code = 0;          // 0: no error recorded
    int errorAt = 0;       // offset of errorPosition
    const wchar_t* message = L"";
};

void Check(const ParseCase& c, XmlParseInfo info = XmlParseInfo())
{
    // Exactly as long as the text, so that a read past its end is caught by
    // the address sanitizer.
    const std::wstring text = c.text;
    XmlNode node;
    const wchar_t* result = node.Load(text.c_str(), &info);
    const std::wstring where = L"text: " + text;
    SCOPED_TRACE(std::string(where.begin(), where.end()));
    if (c.result == kNull)
        EXPECT_EQ(result, nullptr);
    else
        EXPECT_EQ(result, text.c_str() + c.result);
    EXPECT_EQ(DumpTree(node), c.tree);
    EXPECT_EQ(info.errorOccurred, c.code != 0);
    EXPECT_EQ(info.errorCode, c.code);
    if (c.code != 0) {
        EXPECT_EQ(info.errorPosition, text.c_str() + c.errorAt);
        EXPECT_EQ(info.errorText, c.message);
    }
}

TEST(XmlParser, ReadsElementsAttributesAndTextAsTheFilesHoldThem)
{
    const ParseCase cases[] = {
        {L"<a/>", 4, L"a"},
        {L"<a x=1 y='2' z ></a>", 20, L"a[x=1,y=2,z=]"},
        {L"<a x = \"1 2\" y=3>t</a>", 22, L"a=\"t\"[x=1 2,y=3]"},
        // Without '=' the attribute name runs on to the next blank, '>' included.
        {L"<a b> c=\"1\">t</a>", 17, L"a=\"t\"[b>=,c=1]"},
        {L"<a v=\"x\\\\y\" w=\"p\\q\" q=\"\\\"\">p\\\\q\\r</a>", 37, L"a=\"p\\qr\"[v=x\\y,w=pq,q=\"]"},
        {L"<a v=\"&lt;x&gt;\">&lt;x&gt;</a>", 30, L"a=\"<x>\"[v=<x>]"},
        {L"<a>&amp b</a>", 13, L"a=\"&amp b\""},
        {L"<a>x<b/>y</a>", 13, L"a=\"x\"{b}"},
        {L"<a>1 \\< 2</a>", 13, L"a=\"1 < 2\""},
        {L"<a><!-- c --><b/></a>", 21, L"a{#COMMENT=\" c \",b}"},
        {L"<a><![cdata[<x>&amp;]]></a>", 27, L"a{#CDATA=\"<x>&amp;\"}"},
        {L"<a><!--></a>", 12, L"a{#COMMENT}"},
        // An escape character inside the end marker still ends the comment.
        {L"<a><!-- x -\\-></a>", 18, L"a{#COMMENT=\" x \"}"},
        {L"<?xml version=\"1.0\"?>\r\n<!-- head -->\r\n<r>v</r> <after/>", 46, L"r=\"v\""},
        // The white space run before the closing tag is kept while no other text came.
        {L"<r>\r\n\t<b/>\r\n</r>", 16, L"r=\"\r\n\"{b}"},
        {L"<r> <b/>\t<c/>\n</r>", 18, L"r=\"\n\"{b,c}"},
        // An escaped blank reads as white space, so the next run still replaces it.
        {L"<r>\\ <b/>\t</r>", 14, L"r=\"\t\"{b}"},
        {L"<r> <b/>x<c/> </r>", 18, L"r=\"x\"{b,c}"},
        {L"<a><b/><!--c--><d/></a>", 23, L"a{b,#COMMENT=\"c\",d}"},
        // After an end tag with a blank, the enclosing element reads from its '>'.
        {L"<a><b></b >x</a>", 16, L"a=\">x\"{b}"},
        {L"</x>", 0, L""},
        {L"no tag", kNull, L""},
        {L"", kNull, L""},
    };
    for (const ParseCase& c : cases)
        Check(c);
}

TEST(XmlParser, RecordsTheFirstErrorWithCodeTextAndPosition)
{
    const ParseCase cases[] = {
        {L"<a/ >", kNull, L"a", 1, 3, L"Element must be closed."},
        {L"<a b>", kNull, L"a", 4, 3, L"<a> attribute has error "},
        {L"<a></a", kNull, L"a", 2, 5, L"it must be closed with </a>"},
        {L"<a></b>", kNull, L"a", 3, 7, L"'<a> ... </b>' is not wel-formed."},
        {L"<a><b></a>", kNull, L"a{b}", 3, 10, L"'<b> ... </a>' is not wel-formed."},
        // What was read before the error stays in the tree.
        {L"<a> <b/> <c x='1", kNull, L"a=\" \"{b,c[x=]}", 6, 16, L"Unexpected end of the text."},
    };
    for (const ParseCase& c : cases)
        Check(c);
}

TEST(XmlParser, CutOffTextIsAnErrorAtItsEndNotAShorterDocument)
{
    const wchar_t* const cut[] = {
        L"<a",         L"<a x=",      L"<a x='1",   L"<a x='1\\", L"<a x=1",     L"<a/",
        L"<a>",        L"<a>text",    L"<a>x\\",    L"<a><b/>",   L"<a><b>",     L"<a><!-- c",
        L"<a><![CDATA[x", L"<?xml",   L"<?xml?>",   L"<!-- c -->", L"<a> <b x='1'/> ",
    };
    for (const wchar_t* text : cut) {
        const std::wstring copy = text;
        XmlParseInfo info;
        XmlNode node;
        EXPECT_EQ(node.Load(copy.c_str(), &info), nullptr) << text;
        EXPECT_EQ(info.errorCode, kXmlErrorTruncated) << text;
        EXPECT_EQ(info.errorPosition, copy.c_str() + copy.size()) << text;
        EXPECT_EQ(info.errorText, L"Unexpected end of the text.");
    }
}

TEST(XmlParser, MismatchedClosingTagIsSkippedWhenTolerated)
{
    XmlParseInfo info;
    info.tolerateMismatch = true;
    Check({L"<a></b>t<c/></a>", 16, L"a{c}"}, info);
}

TEST(XmlParser, OptionsTrimAndLeaveValuesUndecoded)
{
    XmlParseInfo info;
    info.trimValues = true;
    info.decodeEntities = false;
    info.escapeChar = 0;
    Check({L"<a v=\" &lt; \">\r\n  x\\y  <b/></a>", 31, L"a=\"x\\y\"[v=&lt;]{b}"}, info);
}

TEST(XmlParser, OnlyTheFirstErrorIsRecorded)
{
    XmlParseInfo info;
    XmlNode node;
    const std::wstring first = L"<a></b>";
    const std::wstring second = L"<a/ >";
    EXPECT_EQ(node.Load(first.c_str(), &info), nullptr);
    EXPECT_EQ(node.Load(second.c_str(), &info), nullptr);
    EXPECT_EQ(info.errorCode, kXmlErrorMismatch);
    EXPECT_EQ(info.errorPosition, first.c_str() + 7);
}

TEST(XmlParser, NodeReadOnItsOwnHandsLeadingCommentsToItsParent)
{
    XmlNode root;
    XmlNode* child = root.AppendChild(L"old");
    const std::wstring text = L"<!--c--><x/>";
    XmlParseInfo info;
    // The comment is all this load reads; the parent keeps it.
    EXPECT_EQ(child->Load(text.c_str(), &info), text.c_str() + 8);
    EXPECT_EQ(DumpTree(root), L"{old,#COMMENT=\"c\"}");
    EXPECT_EQ(root.GetChild(1)->parent, &root);
}

std::wstring Nested(int depth)
{
    std::wstring text;
    for (int i = 0; i < depth; ++i)
        text += L"<e>";
    for (int i = 0; i < depth; ++i)
        text += L"</e>";
    return text;
}

TEST(XmlParser, NestingStopsAtAThousandLevels)
{
    const std::wstring deepest = Nested(kXmlMaxDepth);
    XmlParseInfo info;
    XmlNode node;
    EXPECT_EQ(node.Load(deepest.c_str(), &info), deepest.c_str() + deepest.size());
    EXPECT_FALSE(info.errorOccurred);

    // Deep enough to overflow the stack if every level were a call.
    for (int depth : {kXmlMaxDepth + 1, 200000}) {
        const std::wstring tooDeep = Nested(depth);
        XmlParseInfo tooDeepInfo;
        XmlNode tooDeepNode;
        EXPECT_EQ(tooDeepNode.Load(tooDeep.c_str(), &tooDeepInfo), nullptr);
        EXPECT_EQ(tooDeepInfo.errorCode, kXmlErrorTooDeep);
        EXPECT_EQ(tooDeepInfo.errorPosition, tooDeep.c_str() + 3 * kXmlMaxDepth);
        EXPECT_EQ(tooDeepInfo.errorText, L"<e> is nested deeper than 1000 elements.");
    }
}

}  // namespace
