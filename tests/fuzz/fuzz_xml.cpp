// The XML parser on any text, and on texts made from trees: it never reads
// past the end of the text; a cut-off document fails, at the cut, with the
// code of the construct the cut falls in; an unbalanced one fails with code 2
// or 3; a tree written and read back is the same tree; an '&' that starts no
// whole reference stays text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "xml/xml_node.h"

namespace {

// The text in a buffer of exactly its length, so that a read past the
// terminator is caught by the address sanitizer.
struct Text {
    explicit Text(const std::wstring& s) : chars(s.begin(), s.end()) { chars.push_back(0); }
    const wchar_t* begin() const { return chars.data(); }
    const wchar_t* end() const { return chars.data() + chars.size() - 1; }
    std::vector<wchar_t> chars;
};

struct Parsed {
    const wchar_t* result;
    XmlParseInfo info;
};

Parsed Parse(const Text& text, XmlNode& node, wchar_t escape = L'\\')
{
    Parsed parsed{nullptr, XmlParseInfo()};
    parsed.info.escapeChar = escape;
    parsed.result = node.Load(text.begin(), &parsed.info);
    if (parsed.result != nullptr)
        vantor::fuzz::require(parsed.result >= text.begin() && parsed.result <= text.end());
    if (parsed.info.errorOccurred) {
        vantor::fuzz::require(parsed.result == nullptr);
        vantor::fuzz::require(parsed.info.errorCode >= 1 && parsed.info.errorCode <= 6);
        vantor::fuzz::require(parsed.info.errorPosition >= text.begin() && parsed.info.errorPosition <= text.end());
    }
    return parsed;
}

bool SameTree(const XmlNode& a, const XmlNode& b)
{
    if (a.name != b.name || a.value != b.value || a.kind != b.kind || a.GetChildCount() != b.GetChildCount() ||
        a.attributes.GetSize() != b.attributes.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.attributes.GetSize(); ++i)
        if (a.attributes[i]->name != b.attributes[i]->name || a.attributes[i]->value != b.attributes[i]->value)
            return false;
    for (int i = 0; i < a.GetChildCount(); ++i)
        if (!SameTree(*a.GetChild(i), *b.GetChild(i)))
            return false;
    return true;
}

// Every strict prefix that cuts the document after its first '<' fails with
// code 6, or with 2 or 4 where the cut leaves a closing or attribute name
// without its end.
void CheckCuts(const std::wstring& source, size_t firstTag, size_t end)
{
    const size_t step = end - firstTag > 200 ? (end - firstTag) / 200 : 1;
    for (size_t cut = firstTag + 1; cut < end; cut += step) {
        const Text prefix(source.substr(0, cut));
        XmlNode node;
        const Parsed parsed = Parse(prefix, node);
        vantor::fuzz::require(parsed.result == nullptr);
        const int code = parsed.info.errorCode;
        vantor::fuzz::require(code == 6 || code == 2 || code == 4);
        if (code == 6)
            vantor::fuzz::require(parsed.info.errorPosition == prefix.end());
    }
}

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

std::wstring Name(Bytes& bytes)
{
    static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
    std::wstring name(1, kLetters[bytes.Next() % 52]);
    for (unsigned n = bytes.Next() % 4; n > 0; --n)
        name += kLetters[bytes.Next() % 63];
    return name;
}

// Any characters but the terminator and the backslash, which the parser's
// scans always take as an escape.
std::wstring Value(Bytes& bytes)
{
    std::wstring value;
    for (unsigned n = bytes.Next() % 6; n > 0; --n) {
        const unsigned c = bytes.Next();
        value += static_cast<wchar_t>(c == 0 || c == '\\' ? L'&' : c);
    }
    return value;
}

void BuildTree(Bytes& bytes, XmlNode& node, int depth)
{
    for (unsigned n = bytes.Next() % 3; n > 0; --n)
        node.AppendAttr(Name(bytes).c_str(), Value(bytes).c_str());
    const unsigned children = depth < 6 ? bytes.Next() % 4 : 0;
    for (unsigned i = 0; i < children && !bytes.Empty(); ++i) {
        XmlNode* child = node.AppendChild(Name(bytes).c_str(), nullptr);
        BuildTree(bytes, *child, depth + 1);
    }
    node.value = Value(bytes).c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Any text: one character a byte, up to the first zero.
    std::wstring raw;
    for (size_t i = 0; i < size && data[i] != 0; ++i)
        raw += static_cast<wchar_t>(data[i]);
    {
        const Text text(raw);
        XmlNode node;
        const Parsed parsed = Parse(text, node);
        const size_t firstTag = raw.find(L'<');
        if (parsed.result != nullptr && !parsed.info.errorOccurred && firstTag != std::wstring::npos &&
            !node.name.IsEmpty())
            CheckCuts(raw, firstTag, static_cast<size_t>(parsed.result - text.begin()));
    }

    // An '&' that starts no whole reference stays as written.
    std::wstring plain;
    for (wchar_t c : raw)
        if (c != L'<' && c != L';' && c != L'\\')
            plain += c;
    {
        const Text text(L"<r>" + plain + L"</r>");
        XmlNode node;
        const Parsed parsed = Parse(text, node);
        vantor::fuzz::require(parsed.result == text.end());
        vantor::fuzz::require(node.value == plain.c_str());
    }

    // A tree made from the bytes, written and read back.
    Bytes bytes(data, size);
    XmlNode built;
    built.name = Name(bytes).c_str();
    BuildTree(bytes, built, 0);
    XmlOutputOptions options;
    options.newLines = false;
    const CString written = built.GetXML(&options);
    const std::wstring source = written.GetString();
    {
        const Text text(source);
        XmlNode loaded;
        const Parsed parsed = Parse(text, loaded, 0);
        vantor::fuzz::require(parsed.result == text.end());
        vantor::fuzz::require(SameTree(built, loaded));
    }
    // Unbalanced: the root closed under another name, or its closing tag cut.
    if (built.GetChildCount() > 0 || !built.value.IsEmpty()) {
        const size_t close = source.rfind(L"</");
        const Text other(source.substr(0, close) + L"</" + built.name.GetString() + L"x>");
        XmlNode node;
        vantor::fuzz::require(Parse(other, node, 0).info.errorCode == 3);
        const Text open(source.substr(0, source.size() - 1));
        XmlNode node2;
        vantor::fuzz::require(Parse(open, node2, 0).info.errorCode == 2);
    }
    return 0;
}
