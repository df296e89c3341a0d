#include <cwchar>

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

}  // namespace

const wchar_t* XmlNode::Load(const wchar_t* text, XmlParseInfo* info)
{
    if (text == nullptr) {
        Close();
        return nullptr;
    }
    return LoadElement(text, info != nullptr ? *info : XmlDefaultParseInfo, 0);
}

const wchar_t* XmlNode::LoadElement(const wchar_t* text, XmlParseInfo& info, int depth)
{
    Close();
    const wchar_t* p = std::wcschr(text, L'<');
    if (p == nullptr) {
        // Text without any tag is no document; inside an element it is a cut-off one.
        return depth == 0 ? nullptr : Truncated(info, TextEnd(text));
    }
    if (p[1] == L'/')
        return p;
    bool consumedInside = false;
    p = LoadOtherNodes(p, info, consumedInside);
    if (p == nullptr || consumedInside)
        return p;
    if (*p == 0)
        return Truncated(info, p);

    const wchar_t* tag = p++;
    const wchar_t* nameEnd = p;
    while (!IsNameEnd(*nameEnd))
        ++nameEnd;
    if (*nameEnd == 0)
        return Truncated(info, nameEnd);
    if (nameEnd > p)
        name = CString(p, static_cast<int>(nameEnd - p));
    // Each level is a call of this function: the limit keeps the stack bounded.
    if (depth >= kXmlMaxDepth)
        return Fail(info, tag, kXmlErrorTooDeep, Formatted(L"<%s> is nested deeper than 1000 elements.", name));

    p = LoadAttributes(nameEnd, info);
    if (p == nullptr)
        return nullptr;
    if (*p == L'/') {
        if (p[1] == L'>')
            return p + 2;
        if (p[1] == 0)
            return Truncated(info, p + 1);
        return Fail(info, p + 1, kXmlErrorNotClosed, L"Element must be closed.");
    }
    ++p;  // '>'
    if (IsXmlWhiteOnly(value)) {
        const wchar_t* end = ScanText(p);
        CopyValue(value, p, end, info);
        p = end;
    }
    while (*p != 0) {
        XmlNode* child = new XmlNode;
        child->parent = this;
        const wchar_t* next = child->LoadElement(p, info, depth + 1);
        if (child->name.IsEmpty())
            delete child;
        else
            children.Add(child);
        if (next == nullptr)
            return nullptr;
        p = next;
        if (p[0] == L'<' && p[1] == L'/') {
            const wchar_t* closing = SkipSpace(p + 2);
            const wchar_t* closingEnd = closing;
            while (*closingEnd != 0 && *closingEnd != L' ' && *closingEnd != L'>')
                ++closingEnd;
            if (*closingEnd == 0)
                return Fail(info, closing, kXmlErrorEndTag, Formatted(L"it must be closed with </%s>", name));
            const int length = static_cast<int>(closingEnd - closing);
            if (length == name.GetLength() && std::wmemcmp(closing, name.GetString(), static_cast<size_t>(length)) == 0)
                return closingEnd + 1;
            if (!info.tolerateMismatch)
                return Fail(info, closingEnd + 1, kXmlErrorMismatch,
                            Formatted(L"'<%s> ... </%s>' is not wel-formed.", name, CString(closing, length)));
            p = closingEnd + 1;
            continue;
        }
        if (IsXmlWhiteOnly(value) && *p != L'<') {
            const wchar_t* end = ScanText(p);
            CopyValue(value, p, end, info);
            p = end;
        }
    }
    // The closing tag is missing: a cut-off text, not a shorter document.
    return Truncated(info, p);
}

const wchar_t* XmlNode::LoadOtherNodes(const wchar_t* p, XmlParseInfo& info, bool& consumedInside)
{
    bool consumed = true;
    while (consumed) {
        consumed = false;
        p = SkipSpace(p);
        if (StartsNoCase(p, L"<?")) {
            p = LoadSection(p, L"<?", L"?>", -1, info, consumedInside);
            if (p == nullptr)
                return nullptr;
            consumed = true;
        }
        p = SkipSpace(p);
        if (StartsNoCase(p, L"<!--")) {
            p = LoadSection(p, L"<!--", L"-->", kXmlComment, info, consumedInside);
            if (p == nullptr || consumedInside)
                return p;
            consumed = true;
        }
        p = SkipSpace(p);
        if (StartsNoCase(p, L"<![CDATA[")) {
            p = LoadSection(p, L"<![CDATA[", L"]]>", kXmlCData, info, consumedInside);
            if (p == nullptr || consumedInside)
                return p;
            consumed = true;
        }
    }
    return p;
}

// A declaration (sectionKind -1, never kept), comment or CDATA section at p.
// The end marker is looked for from p itself, so "<!-->" is a whole comment.
const wchar_t* XmlNode::LoadSection(const wchar_t* p, const wchar_t* open, const wchar_t* close, int sectionKind,
                                    XmlParseInfo& info, bool& consumedInside)
{
    const wchar_t* marker = p;
    const wchar_t* after = nullptr;
    for (; *marker != 0; ++marker) {
        after = MatchEndMarker(marker, close, info.escapeChar);
        if (after != nullptr)
            break;
    }
    if (after == nullptr)
        return Truncated(info, marker);
    if (sectionKind >= 0 && parent != nullptr) {
        XmlNode* node = new XmlNode;
        node->kind = sectionKind;
        node->name = sectionKind == kXmlComment ? L"#COMMENT" : L"#CDATA";
        const wchar_t* text = p + std::wcslen(open);
        if (marker > text)
            node->value = CString(text, static_cast<int>(marker - text));
        node->parent = parent;
        parent->children.Add(node);
        consumedInside = true;
    }
    return after;
}

const wchar_t* XmlNode::LoadAttributes(const wchar_t* p, XmlParseInfo& info)
{
    for (;;) {
        p = SkipSpace(p);
        if (*p == 0)
            return Truncated(info, p);
        if (*p == L'>' || *p == L'/')
            return p;
        const wchar_t* attrName = p;
        while (*p != 0 && *p != L' ' && *p != L'=')
            ++p;
        if (*p == 0)
            return Fail(info, attrName, kXmlErrorAttribute, Formatted(L"<%s> attribute has error ", name));
        XmlAttr* attr = new XmlAttr;
        attr->name = CString(attrName, static_cast<int>(p - attrName));
        attr->owner = this;
        attributes.Add(attr);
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
                return Truncated(info, p);
            CopyValue(attr->value, begin, p, info);
            ++p;
        } else {
            const wchar_t* begin = p;
            while (*p != 0 && *p != L' ' && *p != L'>')
                ++p;
            CopyValue(attr->value, begin, p, info);
        }
    }
}
