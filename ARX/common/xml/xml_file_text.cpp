#include "xml/xml_file_text.h"

#include <algorithm>
#include <cctype>

#include "win/codepage.h"
#include "win/text_file.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The encoding named in the declaration at the start of bytes, lower case;
// empty without one.
std::string DeclaredEncoding(std::string_view bytes)
{
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || bytes.substr(first, 5) != "<?xml")
        return {};
    const size_t end = bytes.find("?>", first);
    const std::string_view declaration = bytes.substr(first, end == std::string_view::npos ? 200 : end - first);
    const size_t name = declaration.find("encoding");
    if (name == std::string_view::npos)
        return {};
    size_t at = declaration.find_first_not_of(" \t\r\n", name + 8);
    if (at == std::string_view::npos || declaration[at] != '=')
        return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string_view::npos)
        return {};
    std::string value(declaration.substr(at + 1, close - at - 1));
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value;
}

std::wstring Utf16ToWide(std::string_view bytes, bool bigEndian)
{
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        char32_t unit = bigEndian ? (a << 8 | b) : (b << 8 | a);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[i + 2]), d = static_cast<unsigned char>(bytes[i + 3]);
            const char32_t low = bigEndian ? (c << 8 | d) : (d << 8 | c);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

void AppendUtf16(std::string& out, char32_t c, bool bigEndian)
{
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    if (c >= 0x10000) {
        c -= 0x10000;
        unit(0xD800 + (c >> 10));
        unit(0xDC00 + (c & 0x3FF));
    } else {
        unit(c);
    }
}

}  // namespace

XmlFileText XmlFileToWide(std::string_view bytes)
{
    XmlFileText file;
    if (bytes.substr(0, 2) == kUtf16LeMark || bytes.substr(0, 2) == kUtf16BeMark) {
        file.marked = true;
        const bool bigEndian = bytes.substr(0, 2) == kUtf16BeMark;
        file.encoding = bigEndian ? XmlFileEncoding::kUtf16Be : XmlFileEncoding::kUtf16Le;
        file.text = Utf16ToWide(bytes.substr(2), bigEndian);
        return file;
    }
    if (bytes.substr(0, 3) == kUtf8Mark) {
        file.marked = true;
        bytes.remove_prefix(3);
    }
    const std::string declared = DeclaredEncoding(bytes);
    const bool utf8 = file.marked || declared == "utf-8" || declared == "utf8";
    if (utf8) {
        file.encoding = XmlFileEncoding::kUtf8;
        file.text = vantor::win::Utf8ToWide(bytes);
        // What is UTF-8 comes back byte for byte.
        if (vantor::win::WideToUtf8(file.text) != bytes)
            file.problem = L"bytes that are not UTF-8, as the file declares";
        return file;
    }
    // The labels Windows-1252 goes by (Latin-1 and ASCII read as it, as
    // browsers read them).
    static const std::string_view kSingleByte[] = {"windows-1252", "cp1252", "iso-8859-1", "latin1",
                                                   "iso_8859-1",   "us-ascii", "ascii"};
    if (declared.empty()) {
        bool readAsUtf8 = false;
        file.text = vantor::win::TextFileToWide(bytes, &readAsUtf8);
        file.encoding = readAsUtf8 ? XmlFileEncoding::kUtf8 : XmlFileEncoding::kWindows1252;
        return file;
    }
    file.text = vantor::win::AnsiToWide(bytes);
    if (std::find(std::begin(kSingleByte), std::end(kSingleByte), declared) == std::end(kSingleByte))
        file.problem = L"the encoding \"" + vantor::win::AnsiToWide(declared) +
                       L"\", which is not read (read as Windows-1252)";
    return file;
}

std::string XmlWideToFile(std::wstring_view text, const XmlFileText& as, bool* lossy)
{
    switch (as.encoding) {
    case XmlFileEncoding::kUtf8:
        return (as.marked ? std::string(kUtf8Mark) : std::string()) + vantor::win::WideToUtf8(text);
    case XmlFileEncoding::kUtf16Le:
    case XmlFileEncoding::kUtf16Be: {
        const bool bigEndian = as.encoding == XmlFileEncoding::kUtf16Be;
        std::string out(bigEndian ? kUtf16BeMark : kUtf16LeMark);
        for (wchar_t c : text)
            AppendUtf16(out, static_cast<char32_t>(c), bigEndian);
        return out;
    }
    default:
        return vantor::win::WideToAnsi(text, lossy);
    }
}
