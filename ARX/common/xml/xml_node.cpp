/*
 * Keeps a tree of nodes and attributes and turns it back into XML text. A node owns its children
 * and attributes: the append methods create them and link them back to it, and Close deletes them,
 * also when the node is destroyed. For output, GetXML passes a small function to Written, which
 * runs it against a counting sink and then a writing sink. Both passes must yield the same
 * characters, so nothing in the tree or the options may differ between them.
 */
#include "xml/xml_node.h"

#include <cwchar>

#include "xml/xml_pool.h"
#include "xml/xml_space.h"
#include "win/sanitizer.h"

XmlOutputOptions XmlDefaultOptions;

namespace {

// Under the address sanitizer every node is a heap block of its own, so that
// a node used after its deletion is still caught.
constexpr bool kPooled = !vantor::kUnderAddressSanitizer;

// Never destroyed: a tree held by a static object may be deleted after this
// file's statics are gone.
template <class T>
XmlSlotPool<sizeof(T), alignof(T)>& PoolOf()
{
    static auto* pool = new XmlSlotPool<sizeof(T), alignof(T)>;
    return *pool;
}

// A class derived from the node or attribute has another size and takes the
// general heap.
template <class T>
void* AllocateSlot(std::size_t size)
{
    if (!kPooled || size != sizeof(T))
        return ::operator new(size);
    return PoolOf<T>().Allocate();
}

// Tests the same condition as AllocateSlot, so a block goes back to where it came from; change the
// two together.
template <class T>
void FreeSlot(void* p, std::size_t size)
{
    if (p == nullptr)
        return;
    if (!kPooled || size != sizeof(T))
        ::operator delete(p);
    else
        PoolOf<T>().Free(p);
}

// GetXML runs twice over the tree: once counting, once writing into a text
// of exactly that length, so the output is neither regrown nor copied.
struct CountingSink {
    size_t length = 0;
    void Put(const wchar_t*, size_t n) { length += n; }
    void Put(wchar_t) { ++length; }
};

// Checks no bounds and adds no terminator: the buffer must have room for what CountingSink counted
// for the same calls.
struct WritingSink {
    wchar_t* at;
    void Put(const wchar_t* text, size_t n)
    {
        std::wmemcpy(at, text, n);
        at += n;
    }
    void Put(wchar_t c) { *at++ = c; }
};

template <class Sink>
void Put(Sink& sink, const CString& text)
{
    sink.Put(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// N counts the literal's terminating zero, so N - 1 characters are put: 4 for "<!--".
template <class Sink, size_t N>
void Put(Sink& sink, const wchar_t (&literal)[N])
{
    sink.Put(literal, N - 1);
}

// Passed through EncodeReferences of the table when encoding is on.
template <class Sink>
void PutValue(Sink& sink, const CString& value, const XmlOutputOptions& options)
{
    // A value of white space only goes out as it is, even if the table has references for such
    // characters.
    if (!options.encodeEntities || options.entities == nullptr || IsXmlWhiteOnly(value)) {
        Put(sink, value);
        return;
    }
    const XmlEntityTable& table = *options.entities;
    const wchar_t* text = value.GetString();
    const int length = value.GetLength();
    int plain = 0;  // start of the run of characters without a reference
    for (int i = 0; i < length; ++i) {
        const XmlEntity* row = table.FindByChar(text[i]);
        if (row == nullptr)
            continue;
        // With a row that maps < to &lt;, "a<b" puts "a" at i = 1, then the reference, and sets
        // plain to 2; the call after the loop puts "b".
        sink.Put(text + plain, static_cast<size_t>(i - plain));
        sink.Put(row->reference, std::wcslen(row->reference));
        plain = i + 1;
    }
    sink.Put(text + plain, static_cast<size_t>(length - plain));
}

// The space after the closing quote separates attributes and also stays after the last one, as in
// <a x="1" />.
template <class Sink>
void PutAttr(Sink& sink, const XmlAttr& attr, const XmlOutputOptions& options)
{
    Put(sink, attr.name);
    Put(sink, L"=\"");
    PutValue(sink, attr.value, options);
    Put(sink, L"\" ");
}

template <class Sink>
void PutLineStart(Sink& sink, int depth)
{
    Put(sink, L"\r\n");
    for (int i = 0; i < depth; ++i)
        sink.Put(L'\t');
}

// With newLines on, a at depth 0 with an empty child b gives CR LF <a>, CR LF tab <b/>, CR LF
// </a>. Each way out leaves indentDepth as it was on entry, which the second pass relies on.
template <class Sink>
void PutNode(Sink& sink, const XmlNode& node, XmlOutputOptions& options)
{
    if (options.newLines)
        PutLineStart(sink, options.indentDepth);
    // Comments and CDATA go out without references, as the parser stores their text undecoded.
    if (node.kind == kXmlComment) {
        Put(sink, L"<!--");
        Put(sink, node.value);
        Put(sink, L"-->");
        return;
    }
    if (node.kind == kXmlCData) {
        Put(sink, L"<![CDATA[");
        Put(sink, node.value);
        Put(sink, L"]]>");
        return;
    }
    sink.Put(L'<');
    Put(sink, node.name);
    if (!node.attributes.IsEmpty()) {
        sink.Put(L' ');
        for (INT_PTR i = 0; i < node.attributes.GetSize(); ++i)
            PutAttr(sink, *node.attributes.GetAt(i), options);
    }
    const bool hasChildren = !node.children.IsEmpty();
    if (!hasChildren && node.value.IsEmpty()) {
        Put(sink, L"/>");
        return;
    }
    sink.Put(L'>');
    // An element with a value but no children stays on one line, so no line ends or tabs get into
    // its value.
    const bool indent = options.newLines && hasChildren;
    if (indent)
        ++options.indentDepth;
    for (INT_PTR i = 0; i < node.children.GetSize(); ++i)
        PutNode(sink, *node.children.GetAt(i), options);
    // The value follows all children, wherever the text stood among them when it was read.
    if (!node.value.IsEmpty()) {
        if (indent)
            PutLineStart(sink, options.indentDepth);
        PutValue(sink, node.value, options);
    }
    // indentDepth is still the children's depth here, so one less lines the closing tag up with
    // its opening tag.
    if (indent)
        PutLineStart(sink, options.indentDepth - 1);
    Put(sink, L"</");
    Put(sink, node.name);
    sink.Put(L'>');
    if (indent)
        --options.indentDepth;
}

template <class Write>
CString Written(Write write)
{
    CountingSink counter;
    write(counter);
    CString out;
    WritingSink writer{out.GetBufferSetLength(static_cast<int>(counter.length))};
    write(writer);
    // The explicit length keeps the whole text even if a value holds a zero character.
    out.ReleaseBuffer(static_cast<int>(counter.length));
    return out;
}

}  // namespace

void* XmlAttr::operator new(std::size_t size)
{
    return AllocateSlot<XmlAttr>(size);
}

void XmlAttr::operator delete(void* p, std::size_t size)
{
    FreeSlot<XmlAttr>(p, size);
}

void* XmlNode::operator new(std::size_t size)
{
    return AllocateSlot<XmlNode>(size);
}

void XmlNode::operator delete(void* p, std::size_t size)
{
    FreeSlot<XmlNode>(p, size);
}

CString XmlAttr::GetXML(const XmlOutputOptions* options) const
{
    const XmlOutputOptions& o = options != nullptr ? *options : XmlDefaultOptions;
    return Written([&](auto& sink) { PutAttr(sink, *this, o); });
}

XmlNode::~XmlNode()
{
    Close();
}

// Deleting a child runs its own Close, so the whole subtree goes, one level of recursion per
// depth. The parent's array is not touched: a child deleted singly must also be taken out of it.
void XmlNode::Close()
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        delete children.GetAt(i);
    // Emptying the array lets the node be filled again and makes a second Close, such as the
    // destructor's, harmless.
    children.RemoveAll();
    for (INT_PTR i = 0; i < attributes.GetSize(); ++i)
        delete attributes.GetAt(i);
    attributes.RemoveAll();
}

// Comments and CDATA sections kept by the parser count as children too.
int XmlNode::GetChildCount() const
{
    return static_cast<int>(children.GetSize());
}

XmlNode* XmlNode::GetChild(int index) const
{
    if (index < 0 || index >= children.GetSize())
        return nullptr;
    return children.GetAt(index);
}

XmlNode* XmlNode::GetChildByName(const wchar_t* childName) const
{
    if (childName == nullptr)
        return nullptr;
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children.GetAt(i)->name == childName)
            return children.GetAt(i);
    return nullptr;
}

XmlAttr* XmlNode::GetAttr(const wchar_t* attrName) const
{
    if (attrName == nullptr)
        return nullptr;
    for (INT_PTR i = 0; i < attributes.GetSize(); ++i)
        if (attributes.GetAt(i)->name == attrName)
            return attributes.GetAt(i);
    return nullptr;
}

// The pointer is into the attribute's own string, so it lasts only until that value changes or the
// attribute is deleted. An attribute without a value gives an empty string, not null.
const wchar_t* XmlNode::GetAttrValue(const wchar_t* attrName) const
{
    const XmlAttr* attr = GetAttr(attrName);
    return attr != nullptr ? attr->value.GetString() : nullptr;
}

// Names are not checked for duplicates; GetChildByName finds the first, later ones are reached by
// index. The node owns the returned child.
XmlNode* XmlNode::AppendChild(const wchar_t* childName, const wchar_t* childValue)
{
    XmlNode* child = new XmlNode;
    child->name = childName != nullptr ? childName : L"";
    child->value = childValue != nullptr ? childValue : L"";
    child->parent = this;
    children.Add(child);
    return child;
}

XmlAttr* XmlNode::AppendAttr(const wchar_t* attrName, const wchar_t* attrValue)
{
    XmlAttr* attr = new XmlAttr;
    attr->name = attrName != nullptr ? attrName : L"";
    attr->value = attrValue != nullptr ? attrValue : L"";
    attr->owner = this;
    attributes.Add(attr);
    return attr;
}

// The options are not const because PutNode moves indentDepth while it runs. A start value above 0
// shifts the whole output right by that many tabs.
CString XmlNode::GetXML(XmlOutputOptions* options) const
{
    XmlOutputOptions& o = options != nullptr ? *options : XmlDefaultOptions;
    return Written([&](auto& sink) { PutNode(sink, *this, o); });
}
