// The XML document object model as the vehicle-type file uses it.
#include "office/msxml6.h"
#include "office/office_servers.h"
#include "test_output.h"

#include "win/atlcom.h"
#include "win/com.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using vantor::test::outputPath;

namespace {

// Widens byte by byte without decoding, so a path must be plain ASCII to come out unchanged.
std::wstring wide(const std::string& path) { return std::wstring(path.begin(), path.end()); }

std::string fileText(const std::string& path)
{
    // Binary mode keeps every byte as stored, so the saved files can be compared byte for byte. A
    // file that can't be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // test loads the file. Older content is cut off, which lets the loops below reuse one file
    // name.
    std::ofstream(path, std::ios::binary) << text;
}

std::wstring textOf(IXMLDOMNode* node)
{
    CComBSTR text;
    EXPECT_EQ(node->get_text(&text), S_OK);
    // A null BSTR counts as empty text, but std::wstring can't be built from a null pointer.
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

std::wstring attributeOf(IXMLDOMNode* node, const wchar_t* name)
{
    CComPtr<IXMLDOMElement> element;
    EXPECT_EQ(node->QueryInterface(&element), S_OK);
    VARIANT value;
    VariantInit(&value);
    // The result code is left unread: a missing attribute shows in the variant's type and comes
    // back as "<null>", which differs from an attribute with empty text.
    element->getAttribute(CComBSTR(name), &value);
    std::wstring out = value.vt == VT_BSTR ? value.bstrVal : L"<null>";
    // Frees the BSTR, so the text must have been copied into out first.
    VariantClear(&value);
    return out;
}

long lengthOf(IXMLDOMNodeList* list)
{
    // Starts at -1 so that a call which writes nothing can't pass for an empty list.
    long n = -1;
    EXPECT_EQ(list->get_length(&n), S_OK);
    return n;
}

// The variant owns a newly allocated BSTR. The caller must hand it to VariantClear after use.
VARIANT path(const std::string& p)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(wide(p).c_str());
    return v;
}

// Registers the document classes before each test and counts live objects after it. A test calls
// create() first, then load(), and works on doc. The helpers that return a value check with
// EXPECT_, because ASSERT_ needs a function returning void.
class XmlDocument : public ::testing::Test {
protected:
    void SetUp() override { vantor::office::registerXmlDocuments(); }
    void TearDown() override
    {
        // The test body's local pointers are gone by now, but doc is a member and would still hold
        // the document. It has to be released before the count is read.
        doc.Release();
        EXPECT_EQ(vantor::office::liveXmlObjects(), 0);
        vantor::office::revokeXmlDocuments();
    }
    // Made with the settings of the vehicle-type file.
    void create()
    {
        ASSERT_EQ(CoCreateInstance(__uuidof(DOMDocument60), nullptr, CLSCTX_INPROC_SERVER,
                                   __uuidof(IXMLDOMDocument), reinterpret_cast<void**>(&doc)),
                  S_OK);
        // With async off, load returns after parsing has ended, so its flag and the tree can be
        // read at once.
        ASSERT_EQ(doc->put_async(VARIANT_FALSE), S_OK);
        ASSERT_EQ(doc->put_validateOnParse(VARIANT_FALSE), S_OK);
        ASSERT_EQ(doc->put_resolveExternals(VARIANT_FALSE), S_OK);
    }
    bool load(const std::string& file)
    {
        VARIANT source = path(file);
        // Preset to true: a refused file is reported as refused only if load really writes the
        // flag.
        VARIANT_BOOL done = VARIANT_TRUE;
        const HRESULT hr = doc->load(source, &done);
        VariantClear(&source);
        // S_FALSE is a success code, so SUCCEEDED would not notice a refused file. The flag and
        // the exact code must agree.
        EXPECT_EQ(hr, done ? S_OK : S_FALSE);
        return done == VARIANT_TRUE;
    }
    CComPtr<IXMLDOMNodeList> select(IXMLDOMNode* from, const wchar_t* query)
    {
        CComPtr<IXMLDOMNodeList> list;
        EXPECT_EQ(from->selectNodes(CComBSTR(query), &list), S_OK);
        return list;
    }
    // The new element belongs to doc but has no place in the tree until appendChild is called.
    // Without text it stays empty, as the Vehicle below needs.
    CComPtr<IXMLDOMElement> element(const wchar_t* name, const wchar_t* text = nullptr)
    {
        CComPtr<IXMLDOMNode> made;
        VARIANT type;
        VariantInit(&type);
        type.vt = VT_I4;
        type.lVal = NODE_ELEMENT;
        EXPECT_EQ(doc->createNode(type, CComBSTR(name), nullptr, &made), S_OK);
        if (text) {
            EXPECT_EQ(made->put_text(CComBSTR(text)), S_OK);
        }
        CComPtr<IXMLDOMElement> e;
        // createNode hands out the general node interface; setAttribute and setAttributeNode need
        // the element interface.
        made.QueryInterface(&e);
        return e;
    }
    CComPtr<IXMLDOMDocument> doc;
};

TEST_F(XmlDocument, VehicleFileIsListedChangedAndSaved)
{
    create();
    const std::string file = outputPath("busbay.xml");
    // The test saves over this path, so it works on a copy. Overwriting lets it run again with the
    // old output still there.
    std::filesystem::copy_file("data/busbay.xml", file, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(load(file));

    auto vehicles = select(doc, L"//Vehicle");
    ASSERT_EQ(lengthOf(vehicles), 2);
    CComPtr<IXMLDOMNode> first;
    ASSERT_EQ(vehicles->get_item(0, &first), S_OK);
    EXPECT_EQ(attributeOf(first, L"category"), L"Standardbus");
    // White space between elements is dropped: one child, the bus.
    CComPtr<IXMLDOMNodeList> buses;
    ASSERT_EQ(first->get_childNodes(&buses), S_OK);
    ASSERT_EQ(lengthOf(buses), 1);
    CComPtr<IXMLDOMNode> bus;
    buses->get_item(0, &bus);
    CComPtr<IXMLDOMNodeList> values;
    bus->get_childNodes(&values);
    ASSERT_EQ(lengthOf(values), 8);
    CComPtr<IXMLDOMNode> t;
    // The eight values stand in the order A, L, B, T, R1 to R4, so index 3 is T.
    values->get_item(3, &t);
    EXPECT_EQ(textOf(t), L"3.0");
    CComPtr<IXMLDOMNode> past;
    // Valid indexes are 0 to 7. Index 8 gives S_FALSE and a null node, not an error code.
    EXPECT_EQ(values->get_item(8, &past), S_FALSE);
    EXPECT_EQ(past.p, nullptr);

    // A user's type: Bus with erasable="1" and its eight values.
    CComPtr<IXMLDOMElement> added = element(L"Bus");
    CComPtr<IXMLDOMAttribute> erasable;
    ASSERT_EQ(doc->createAttribute(CComBSTR(L"erasable"), &erasable), S_OK);
    VARIANT one;
    VariantInit(&one);
    one.vt = VT_BSTR;
    one.bstrVal = SysAllocString(L"1");
    ASSERT_EQ(erasable->put_value(one), S_OK);
    VariantClear(&one);
    // setAttributeNode hands back the attribute it replaces. The new element had none, so this
    // stays null.
    CComPtr<IXMLDOMAttribute> old;
    ASSERT_EQ(added->setAttributeNode(erasable, &old), S_OK);
    EXPECT_EQ(old.p, nullptr);
    // All eight get the same text, so the saved file shows their order and that the comma is kept
    // as written.
    for (const wchar_t* name : {L"A", L"L", L"B", L"T", L"R1", L"R2", L"R3", L"R4"})
        ASSERT_EQ(added->appendChild(element(name, L"12,5"), nullptr), S_OK);
    CComPtr<IXMLDOMNode> second;
    // Index 1 is the Gelenkbus, which therefore ends up with two Bus elements in the saved file.
    vehicles->get_item(1, &second);
    ASSERT_EQ(second->appendChild(added, nullptr), S_OK);

    // A new category under the first BusStop.
    CComPtr<IXMLDOMElement> vehicle = element(L"Vehicle");
    VARIANT category;
    VariantInit(&category);
    category.vt = VT_BSTR;
    // Quote, umlaut and ampersand each need care on saving: they become &quot;, the UTF-8 bytes C3
    // 9C, and &amp; in the expected text.
    category.bstrVal = SysAllocString(L"Kleinbus \"Ü\" & Co");
    ASSERT_EQ(vehicle->setAttribute(CComBSTR(L"category"), category), S_OK);
    VariantClear(&category);
    CComPtr<IXMLDOMNode> busStop;
    ASSERT_EQ(doc->selectSingleNode(CComBSTR(L"//BusStop"), &busStop), S_OK);
    ASSERT_EQ(busStop->appendChild(vehicle, nullptr), S_OK);

    // The product's type removed, then its empty Vehicle.
    CComPtr<IXMLDOMNode> removed;
    ASSERT_EQ(first->removeChild(bus, &removed), S_OK);
    VARIANT_BOOL has = VARIANT_TRUE;
    // Bus was the sole child, so nothing is left. The answer comes twice, as S_FALSE and in the
    // flag, which was preset to true to show that it is written.
    EXPECT_EQ(first->hasChildNodes(&has), S_FALSE);
    EXPECT_EQ(has, VARIANT_FALSE);
    CComPtr<IXMLDOMNode> parent;
    ASSERT_EQ(first->get_parentNode(&parent), S_OK);
    ASSERT_EQ(parent->removeChild(first, nullptr), S_OK);
    // Detached nodes are not found.
    EXPECT_EQ(lengthOf(select(doc, L"//Vehicle")), 2);
    // Two buses were loaded, one was added and one removed, which leaves two; the vehicles add up
    // the same way. The variables first and bus still hold the detached nodes, yet the query must
    // not reach them.
    EXPECT_EQ(lengthOf(select(doc, L"//Bus")), 2);

    VARIANT target = path(file);
    ASSERT_EQ(doc->save(target), S_OK);
    VariantClear(&target);
    // The output has no white space between elements, keeps the XML comment, and closes the
    // childless Vehicle with "/>".
    EXPECT_EQ(fileText(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BusStop><!-- vehicle types of the product -->"
              "<Vehicle category=\"Gelenkbus\"><Bus><A>18</A><L>18</L><B>23</B><T>3.0</T><R1>40</R1>"
              "<R2>20</R2><R3>20</R3><R4>40</R4></Bus><Bus erasable=\"1\"><A>12,5</A><L>12,5</L>"
              "<B>12,5</B><T>12,5</T><R1>12,5</R1><R2>12,5</R2><R3>12,5</R3><R4>12,5</R4></Bus>"
              "</Vehicle><Vehicle category=\"Kleinbus &quot;\xC3\x9C&quot; &amp; Co\"/></BusStop>");

    // Loaded again into the same document: the caller's old nodes stay usable.
    ASSERT_TRUE(load(file));
    // One match: the added bus came back from disk with its attribute, and the product's own bus
    // has none.
    EXPECT_EQ(lengthOf(select(doc, L"//Bus[@erasable='1']")), 1);
    EXPECT_EQ(attributeOf(vehicle, L"category"), L"Kleinbus \"Ü\" & Co");
}

TEST_F(XmlDocument, UnsafeOrBrokenFilesAreRefused)
{
    // 257 levels, one more than the depth accepted at the end of this test.
    std::string deep;
    for (int i = 0; i < 257; ++i)
        deep += "<a>";
    for (int i = 0; i < 257; ++i)
        deep += "</a>";
    const struct {
        const char* name;
        std::string text;
        long line;
    } cases[] = {
        {"external entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<r>&x;</r>", 0},
        {"entity expansion",
         "<!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>", 0},
        {"external DTD", "<!DOCTYPE r SYSTEM \"http://example.invalid/r.dtd\"><r/>", 0},
        {"nested too deep", deep, 0},
        {"not well-formed", "<BusStop>\n  <Vehicle category=\"x\">\n</BusStop>", 3},
        {"no element", "<?xml version=\"1.0\"?>", 0},
        {"empty", "", 0},
    };
    create();
    // One document takes all the cases in turn, so a refused file must also leave it fit for the
    // next load.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = outputPath("refused.xml");
        writeFile(file, c.text);
        EXPECT_FALSE(load(file));
        CComPtr<IXMLDOMParseError> error;
        ASSERT_EQ(doc->get_parseError(&error), S_OK);
        long code = 0;
        error->get_errorCode(&code);
        EXPECT_NE(code, 0);
        CComBSTR reason;
        EXPECT_EQ(error->get_reason(&reason), S_OK);
        EXPECT_GT(SysStringLen(reason.m_str), 0u);
        if (c.line) {
            long line = 0;
            error->get_line(&line);
            EXPECT_EQ(line, c.line);
        }
        CComPtr<IXMLDOMElement> root;
        // No root element: nothing of the refused text stays in the document.
        EXPECT_EQ(doc->get_documentElement(&root), S_FALSE);
    }
    // A missing file is reported like a broken one, with S_FALSE and a false flag, as load()
    // checks.
    EXPECT_FALSE(load(outputPath("no_such_file.xml")));

    // 256 levels are fine.
    const std::string file = outputPath("deep.xml");
    // Drops the first "<a>" (3 characters) and the last "</a>" (4): 1799 - 7 = 1792 characters,
    // which is 256 pairs of 7.
    writeFile(file, deep.substr(3, deep.size() - 7));
    EXPECT_TRUE(load(file));
}

TEST_F(XmlDocument, ImpossibleChangesAreRefused)
{
    create();
    const std::string file = outputPath("changes.xml");
    writeFile(file, "<r><a><b/></a><c/></r>");
    ASSERT_TRUE(load(file));
    CComPtr<IXMLDOMNode> a, b, c;
    doc->selectSingleNode(CComBSTR(L"/r/a"), &a);
    doc->selectSingleNode(CComBSTR(L"//b"), &b);
    doc->selectSingleNode(CComBSTR(L"//c"), &c);
    // Into its own descendant; a second document element; not a child.
    EXPECT_EQ(b->appendChild(a, nullptr), E_FAIL);
    EXPECT_EQ(doc->appendChild(element(L"second"), nullptr), E_FAIL);
    EXPECT_EQ(a->removeChild(c, nullptr), E_INVALIDARG);
    CComPtr<IXMLDOMNodeList> bad;
    // The bracket is never closed, so the query can't be parsed. Below, "1x" fails because an XML
    // name can't start with a digit.
    EXPECT_EQ(doc->selectNodes(CComBSTR(L"//["), &bad), E_FAIL);
    CComPtr<IXMLDOMElement> invalid;
    EXPECT_EQ(doc->createElement(CComBSTR(L"1x"), &invalid), E_FAIL);
    VARIANT target = path(file);
    ASSERT_EQ(doc->save(target), S_OK);
    VariantClear(&target);
    // The refused calls left the tree as loaded, and saving adds no declaration to a file that had
    // none.
    EXPECT_EQ(fileText(file), "<r><a><b/></a><c/></r>");
}

TEST_F(XmlDocument, Windows1252FileKeepsItsEncoding)
{
    create();
    const std::string file = outputPath("cp1252.xml");
    // In Windows-1252, byte 80 is the euro sign and DF is ß. The literal is split after \xDF
    // because the following e would be read as another hex digit.
    writeFile(file, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r k=\"\x80\">Stra\xDF" "e</r>");
    ASSERT_TRUE(load(file));
    CComPtr<IXMLDOMElement> root;
    ASSERT_EQ(doc->get_documentElement(&root), S_OK);
    EXPECT_EQ(textOf(root), L"Straße");
    EXPECT_EQ(attributeOf(root, L"k"), L"\u20AC");
    VARIANT target = path(file);
    ASSERT_EQ(doc->save(target), S_OK);
    VariantClear(&target);
    EXPECT_EQ(fileText(file), "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r k=\"\x80\">Stra\xDF" "e</r>");
}

// A file read in UTF-16 or UTF-32 is saved in it, byte order and mark as
// read, whatever its declaration says.
TEST_F(XmlDocument, WideFileKeepsItsEncoding)
{
    struct Case {
        const char* what;
        // Byte order mark put before the text; empty for none. The UTF-32 LE mark contains zero
        // bytes, so its length is given. It also starts with FF FE, the whole UTF-16 LE mark.
        std::string mark;
        // Bytes per character.
        int unit;
        bool bigEndian;
    };
    const Case cases[] = {
        {"UTF-16 BE with its mark", std::string("\xFE\xFF"), 2, true},
        {"UTF-16 LE without a mark", "", 2, false},
        {"UTF-32 LE with its mark", std::string("\xFF\xFE\0\0", 4), 4, false},
        {"UTF-32 BE without a mark", "", 4, true},
    };
    // The declaration says UTF-16 in all four cases, so for the UTF-32 files it is wrong and must
    // not decide the encoding.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r k=\"v\">Stra\xDF" "e</r>";
    create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.mark;
        // Each character becomes c.unit bytes, its value last for big endian and first otherwise:
        // '<' (3C) turns into 00 3C in UTF-16 BE and 3C 00 00 00 in UTF-32 LE. This works because
        // no character here is above FF.
        for (const char ch : text)
            for (int k = 0; k < c.unit; ++k)
                bytes += k == (c.bigEndian ? c.unit - 1 : 0) ? ch : '\0';
        const std::string file = outputPath("wide.xml");
        writeFile(file, bytes);
        ASSERT_TRUE(load(file));
        CComPtr<IXMLDOMElement> root;
        ASSERT_EQ(doc->get_documentElement(&root), S_OK);
        EXPECT_EQ(textOf(root), L"Straße");
        VARIANT target = path(file);
        ASSERT_EQ(doc->save(target), S_OK);
        VariantClear(&target);
        EXPECT_EQ(fileText(file), bytes);
    }
}

} // namespace
