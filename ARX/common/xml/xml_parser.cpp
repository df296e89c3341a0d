#include <cwchar>
#include <exception>
#include <memory>
#include <vector>

#include "xml/xml_node.h"
#include "xml/xml_space.h"

XmlParseInfo XmlDefaultParseInfo;

namespace {

const wchar_t* SkipSpace(const wchar_t* p)
{
    while (IsXmlSpace(*p))
        ++p;
    return p;
}

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Stops at the first difference, so it never passes the terminator.
bool StartsNoCase(const wchar_t* p, const wchar_t* marker)
{
    for (; *marker != 0; ++p, ++marker)
        if (AsciiLower(*p) != AsciiLower(*marker))
            return false;
    return true;
}

// The position after the end marker when it stands at p, escape characters
// inside it stepped over; else null.
const wchar_t* MatchEndMarker(const wchar_t* p, const wchar_t* marker, wchar_t escape)
{
    for (; *marker != 0; ++marker) {
        if (escape != 0 && *p == escape)
            ++p;
        if (*p == 0 || AsciiLower(*p) != AsciiLower(*marker))
            return nullptr;
        ++p;
    }
    return p;
}

// A text run ends at the next '<'; a backslash protects the character after it
// (but never the terminator).
const wchar_t* ScanText(const wchar_t* p)
{
    while (*p != 0 && *p != L'<') {
        if (*p == L'\\' && p[1] != 0)
            ++p;
        ++p;
    }
    return p;
}

const wchar_t* TextEnd(const wchar_t* p)
{
    return p + std::wcslen(p);
}

void CopyValue(CString& target, const wchar_t* begin, const wchar_t* end, const XmlParseInfo& info)
{
    if (info.trimValues) {
        while (begin < end && IsXmlSpace(*begin))
            ++begin;
        while (end > begin && IsXmlSpace(end[-1]))
            --end;
    }
    if (begin == end)
        return;
    const wchar_t escape = info.escapeChar;
    CString value;
    if (escape != 0 && std::wmemchr(begin, escape, static_cast<size_t>(end - begin)) != nullptr) {
        value.Preallocate(static_cast<int>(end - begin));
        for (const wchar_t* p = begin; p < end; ++p) {
            if (*p == escape && ++p == end)
                break;
            value.AppendChar(*p);
        }
    } else {
        value = CString(begin, static_cast<int>(end - begin));
    }
    // Without an '&' decoding changes nothing; skipping it saves a copy.
    if (info.decodeEntities && info.entities != nullptr && value.Find(L'&') >= 0)
        value = info.entities->DecodeReferences(value);
    target = std::move(value);
}

const wchar_t* Fail(XmlParseInfo& info, const wchar_t* at, int code, const CString& text)
{
    if (!info.errorOccurred) {
        info.errorOccurred = true;
        info.errorPosition = at;
        info.errorCode = code;
        info.errorText = text;
    }
    return nullptr;
}

const wchar_t* Truncated(XmlParseInfo& info, const wchar_t* end)
{
    return Fail(info, end, kXmlErrorTruncated, L"Unexpected end of the text.");
}

CString Formatted(const wchar_t* format, const CString& a)
{
    CString text;
    text.Format(format, a.GetString());
    return text;
}

CString Formatted(const wchar_t* format, const CString& a, const CString& b)
{
    CString text;
    text.Format(format, a.GetString(), b.GetString());
    return text;
}

bool IsNameEnd(wchar_t c)
{
    return c == 0 || c == L' ' || c == L'/' || c == L'>' || c == L'\t' || c == L'\r' || c == L'\n';
}

// A text run that the value takes unchanged: white space only, without the
// escape character. Copying such runs is put off, as most are replaced by the
// next one.
bool IsPlainWhiteRun(const wchar_t* begin, const wchar_t* end, wchar_t escape)
{
    for (const wchar_t* p = begin; p < end; ++p)
        if (!IsXmlSpace(*p) || *p == escape)
            return false;
    return true;
}

// One Load: the children and attributes of the elements being read are
// gathered on stacks and handed to each element once, at their final count.
class Reader {
public:
    explicit Reader(XmlParseInfo& info) : info_(info) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // What an exception left gathered and not yet handed over.
    ~Reader()
    {
        for (XmlNode* child : children_)
            delete child;
        for (XmlAttr* attr : attributes_)
            delete attr;
    }

    const wchar_t* LoadElement(XmlNode& node, const wchar_t* text, int depth);

private:
    // Whatever way an element is left, it takes the children gathered for it
    // and the white-space run it holds as its value. Both take memory, so
    // not while an exception (memory ran out) passes: a throw then would end
    // the process; the reader frees what stays gathered.
    class OpenElement {
    public:
        OpenElement(Reader& reader, XmlNode& node, const XmlParseInfo& info)
            : reader_(reader), node_(node), info_(info), base_(reader.children_.size()),
              exceptions_(std::uncaught_exceptions())
        {
        }
        OpenElement(const OpenElement&) = delete;
        OpenElement& operator=(const OpenElement&) = delete;
        ~OpenElement() noexcept(false)
        {
            if (std::uncaught_exceptions() > exceptions_)
                return;
            if (whiteBegin_ != nullptr)
                CopyValue(node_.value, whiteBegin_, whiteEnd_, info_);
            reader_.Adopt(node_, base_);
        }

        // What `IsXmlWhiteOnly(value)` says of the value as read so far.
        bool ValueIsWhite() const { return whiteBegin_ != nullptr || IsXmlWhiteOnly(node_.value); }

        void TakeRun(const wchar_t* begin, const wchar_t* end)
        {
            if (begin == end)
                return;  // changes nothing, as CopyValue would not
            if (!info_.trimValues && IsPlainWhiteRun(begin, end, info_.escapeChar)) {
                whiteBegin_ = begin;
                whiteEnd_ = end;
                return;
            }
            whiteBegin_ = whiteEnd_ = nullptr;
            CopyValue(node_.value, begin, end, info_);
        }

    private:
        Reader& reader_;
        XmlNode& node_;
        const XmlParseInfo& info_;
        size_t base_;
        const wchar_t* whiteBegin_ = nullptr;
        const wchar_t* whiteEnd_ = nullptr;
        int exceptions_;
    };

    const wchar_t* LoadOtherNodes(XmlNode& node, const wchar_t* p, int depth, bool& consumedInside);
    const wchar_t* LoadSection(XmlNode& node, const wchar_t* p, const wchar_t* open, const wchar_t* close,
                               int sectionKind, int depth, bool& consumedInside);
    const wchar_t* LoadAttributes(XmlNode& node, const wchar_t* p);
    void Adopt(XmlNode& node, size_t base);
    void AdoptAttributes(XmlNode& node);

    XmlParseInfo& info_;
    std::vector<XmlNode*> children_;
    std::vector<XmlAttr*> attributes_;
};

void Reader::Adopt(XmlNode& node, size_t base)
{
    const size_t count = children_.size() - base;
    if (count > 0) {
        const INT_PTR at = node.children.GetSize();
        node.children.SetSize(at + static_cast<INT_PTR>(count));  // may throw: all stay gathered
        XmlNode** slots = reinterpret_cast<XmlNode**>(node.children.GetData());
        for (size_t i = 0; i < count; ++i)
            slots[at + static_cast<INT_PTR>(i)] = children_[base + i];
    }
    children_.resize(base);
}

void Reader::AdoptAttributes(XmlNode& node)
{
    const size_t count = attributes_.size();
    if (count > 0) {
        const INT_PTR at = node.attributes.GetSize();
        node.attributes.SetSize(at + static_cast<INT_PTR>(count));
        XmlAttr** slots = reinterpret_cast<XmlAttr**>(node.attributes.GetData());
        for (size_t i = 0; i < count; ++i)
            slots[at + static_cast<INT_PTR>(i)] = attributes_[i];
    }
    attributes_.clear();
}

const wchar_t* Reader::LoadElement(XmlNode& node, const wchar_t* text, int depth)
{
    node.Close();
    const wchar_t* p = std::wcschr(text, L'<');
    if (p == nullptr) {
        // Text without any tag is no document; inside an element it is a cut-off one.
        return depth == 0 ? nullptr : Truncated(info_, TextEnd(text));
    }
    if (p[1] == L'/')
        return p;
    bool consumedInside = false;
    p = LoadOtherNodes(node, p, depth, consumedInside);
    if (p == nullptr || consumedInside)
        return p;
    if (*p == 0)
        return Truncated(info_, p);

    const wchar_t* tag = p++;
    const wchar_t* nameEnd = p;
    while (!IsNameEnd(*nameEnd))
        ++nameEnd;
    if (*nameEnd == 0)
        return Truncated(info_, nameEnd);
    if (nameEnd > p)
        node.name = CString(p, static_cast<int>(nameEnd - p));
    // Each level is a call of this function: the limit keeps the stack bounded.
    if (depth >= kXmlMaxDepth)
        return Fail(info_, tag, kXmlErrorTooDeep, Formatted(L"<%s> is nested deeper than 1000 elements.", node.name));

    p = LoadAttributes(node, nameEnd);
    if (p == nullptr)
        return nullptr;
    if (*p == L'/') {
        if (p[1] == L'>')
            return p + 2;
        if (p[1] == 0)
            return Truncated(info_, p + 1);
        return Fail(info_, p + 1, kXmlErrorNotClosed, L"Element must be closed.");
    }
    ++p;  // '>'
    OpenElement element(*this, node, info_);
    if (element.ValueIsWhite()) {
        const wchar_t* end = ScanText(p);
        element.TakeRun(p, end);
        p = end;
    }
    while (*p != 0) {
        auto child = std::make_unique<XmlNode>();
        child->parent = &node;
        const wchar_t* next = LoadElement(*child, p, depth + 1);
        if (!child->name.IsEmpty()) {
            children_.push_back(child.get());
            child.release();
        }
        if (next == nullptr)
            return nullptr;
        p = next;
        if (p[0] == L'<' && p[1] == L'/') {
            const wchar_t* closing = SkipSpace(p + 2);
            const wchar_t* closingEnd = closing;
            while (*closingEnd != 0 && *closingEnd != L' ' && *closingEnd != L'>')
                ++closingEnd;
            if (*closingEnd == 0)
                return Fail(info_, closing, kXmlErrorEndTag, Formatted(L"it must be closed with </%s>", node.name));
            const int length = static_cast<int>(closingEnd - closing);
            if (length == node.name.GetLength() &&
                std::wmemcmp(closing, node.name.GetString(), static_cast<size_t>(length)) == 0)
                return closingEnd + 1;
            if (!info_.tolerateMismatch)
                return Fail(info_, closingEnd + 1, kXmlErrorMismatch,
                            Formatted(L"'<%s> ... </%s>' is not wel-formed.", node.name, CString(closing, length)));
            p = closingEnd + 1;
            continue;
        }
        if (*p != L'<' && element.ValueIsWhite()) {
            const wchar_t* end = ScanText(p);
            element.TakeRun(p, end);
            p = end;
        }
    }
    // The closing tag is missing: a cut-off text, not a shorter document.
    return Truncated(info_, p);
}

const wchar_t* Reader::LoadOtherNodes(XmlNode& node, const wchar_t* p, int depth, bool& consumedInside)
{
    bool consumed = true;
    while (consumed) {
        consumed = false;
        p = SkipSpace(p);
        if (StartsNoCase(p, L"<?")) {
            p = LoadSection(node, p, L"<?", L"?>", -1, depth, consumedInside);
            if (p == nullptr)
                return nullptr;
            consumed = true;
        }
        p = SkipSpace(p);
        if (StartsNoCase(p, L"<!--")) {
            p = LoadSection(node, p, L"<!--", L"-->", kXmlComment, depth, consumedInside);
            if (p == nullptr || consumedInside)
                return p;
            consumed = true;
        }
        p = SkipSpace(p);
        if (StartsNoCase(p, L"<![CDATA[")) {
            p = LoadSection(node, p, L"<![CDATA[", L"]]>", kXmlCData, depth, consumedInside);
            if (p == nullptr || consumedInside)
                return p;
            consumed = true;
        }
    }
    return p;
}

// A declaration (sectionKind -1, never kept), comment or CDATA section at p,
// kept as a child of the node's parent. The end marker is looked for from p
// itself, so "<!-->" is a whole comment.
const wchar_t* Reader::LoadSection(XmlNode& node, const wchar_t* p, const wchar_t* open, const wchar_t* close,
                                   int sectionKind, int depth, bool& consumedInside)
{
    const wchar_t* marker = p;
    const wchar_t* after = nullptr;
    for (; *marker != 0; ++marker) {
        after = MatchEndMarker(marker, close, info_.escapeChar);
        if (after != nullptr)
            break;
    }
    if (after == nullptr)
        return Truncated(info_, marker);
    if (sectionKind >= 0 && node.parent != nullptr) {
        XmlNode* section = new XmlNode;
        section->kind = sectionKind;
        section->name = sectionKind == kXmlComment ? L"#COMMENT" : L"#CDATA";
        const wchar_t* text = p + std::wcslen(open);
        if (marker > text)
            section->value = CString(text, static_cast<int>(marker - text));
        section->parent = node.parent;
        // Below the top the parent is being read and gathers its children;
        // a node loaded on its own adds to its parent at once.
        if (depth > 0)
            children_.push_back(section);
        else
            node.parent->children.Add(section);
        consumedInside = true;
    }
    return after;
}

const wchar_t* Reader::LoadAttributes(XmlNode& node, const wchar_t* p)
{
    struct Adopting {
        Reader& reader;
        XmlNode& node;
        int exceptions = std::uncaught_exceptions();
        ~Adopting() noexcept(false)
        {
            if (std::uncaught_exceptions() == exceptions)
                reader.AdoptAttributes(node);
        }
    } adopting{*this, node};
    for (;;) {
        p = SkipSpace(p);
        if (*p == 0)
            return Truncated(info_, p);
        if (*p == L'>' || *p == L'/')
            return p;
        const wchar_t* attrName = p;
        while (*p != 0 && *p != L' ' && *p != L'=')
            ++p;
        if (*p == 0)
            return Fail(info_, attrName, kXmlErrorAttribute, Formatted(L"<%s> attribute has error ", node.name));
        auto owned = std::make_unique<XmlAttr>();
        attributes_.push_back(owned.get());
        XmlAttr* attr = owned.release();
        attr->owner = &node;
        attr->name = CString(attrName, static_cast<int>(p - attrName));
        p = SkipSpace(p);
        if (*p != L'=')
            continue;
        p = SkipSpace(p + 1);
        if (*p == L'"' || *p == L'\'') {
            const wchar_t quote = *p++;
            const wchar_t* begin = p;
            while (*p != 0 && *p != quote) {
                if (*p == L'\\' && *++p == 0)
                    break;
                ++p;
            }
            if (*p == 0)
                return Truncated(info_, p);
            CopyValue(attr->value, begin, p, info_);
            ++p;
        } else {
            const wchar_t* begin = p;
            while (*p != 0 && *p != L' ' && *p != L'>')
                ++p;
            CopyValue(attr->value, begin, p, info_);
        }
    }
}

}  // namespace

const wchar_t* XmlNode::Load(const wchar_t* text, XmlParseInfo* info)
{
    if (text == nullptr) {
        Close();
        return nullptr;
    }
    Reader reader(info != nullptr ? *info : XmlDefaultParseInfo);
    return reader.LoadElement(*this, text, 0);
}
