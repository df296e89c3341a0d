/*
 * Converts the bytes of an XML file to wide text and back, keeping note of the encoding and mark
 * so that both can be restored on writing. Reading tries a byte-order mark first, then the byte
 * pattern of the opening characters, then the encoding declaration. With none of these, the
 * text-file reader decides. Bytes that do not fit the encoding, or a label that is not known, are
 * reported in problem while the converted text is still returned.
 */
#include "xml/xml_file_text.h"

#include <algorithm>
#include <cctype>

#include "win/codepage.h"
#include "win/text_file.h"

namespace {

using namespace std::string_view_literals;

using vantor::win::TextEncoding;

struct Signature {
    // The view carries its own length, since the openings contain zero bytes; a plain literal
    // without the sv suffix would end at the first of them.
    std::string_view bytes;
    TextEncoding encoding;
};

// Without a mark, the "<" or "<?" a document starts with tells a wide
// encoding from the 8-bit ones, as XML readers tell them.
constexpr Signature kOpenings[] = {
    {"\0\0\0<"sv, TextEncoding::kUtf32Be},
    {"<\0\0\0"sv, TextEncoding::kUtf32Le},
    {"\0<\0?"sv, TextEncoding::kUtf16Be},
    {"<\0?\0"sv, TextEncoding::kUtf16Le},
};

// "<?xm" in EBCDIC: no character of it reads as meant in any encoding taken.
constexpr std::string_view kEbcdicOpening = "\x4C\x6F\xA7\x94";

bool IsUtf32(TextEncoding encoding)
{
    return encoding == TextEncoding::kUtf32Le || encoding == TextEncoding::kUtf32Be;
}

bool IsBigEndian(TextEncoding encoding)
{
    return encoding == TextEncoding::kUtf16Be || encoding == TextEncoding::kUtf32Be;
}

// The encoding named in the declaration at the start of bytes, lower case;
// empty without one.
std::string DeclaredEncoding(std::string_view bytes)
{
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || bytes.substr(first, 5) != "<?xml")
        return {};
    const size_t end = bytes.find("?>", first);
    // When the closing "?>" is missing, the search is held to 200 bytes so that it does not run
    // through the document.
    const std::string_view declaration = bytes.substr(first, end == std::string_view::npos ? 200 : end - first);
    const size_t name = declaration.find("encoding");
    if (name == std::string_view::npos)
        return {};
    // The 8 is the length of "encoding"; white space is allowed on both sides of the equals sign.
    size_t at = declaration.find_first_not_of(" \t\r\n", name + 8);
    if (at == std::string_view::npos || declaration[at] != '=')
        return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    // The value ends at the same kind of quote that opened it, so encoding='UTF-8' gives "utf-8".
    const size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string_view::npos)
        return {};
    std::string value(declaration.substr(at + 1, close - at - 1));
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value;
}

void AppendUnit(std::string& out, char32_t unit, size_t size, bool bigEndian)
{
    for (size_t k = 0; k < size; ++k) {
        // Big-endian output takes the highest byte first. For 0x20AC in two bytes the shifts are 8
        // and 0, giving 20 AC; little-endian gives AC 20.
        const size_t shift = 8 * (bigEndian ? size - 1 - k : k);
        out += static_cast<char>((unit >> shift) & 0xFF);
    }
}

void AppendWide(std::string& out, char32_t c, TextEncoding encoding)
{
    const bool bigEndian = IsBigEndian(encoding);
    if (IsUtf32(encoding)) {
        AppendUnit(out, c, 4, bigEndian);
    } else if (c >= 0x10000) {
        // Characters above 0xFFFF need a surrogate pair in UTF-16. For 0x1F600 the rest is 0xF600,
        // whose upper bits give 0xD83D and whose lower ten bits give 0xDE00.
        c -= 0x10000;
        AppendUnit(out, 0xD800 + (c >> 10), 2, bigEndian);
        AppendUnit(out, 0xDC00 + (c & 0x3FF), 2, bigEndian);
    } else {
        AppendUnit(out, c, 2, bigEndian);
    }
}

}  // namespace

XmlFileText XmlFileToWide(std::string_view bytes)
{
    XmlFileText file;
    // Used for both marked and unmarked wide encodings. A markBytes of 0 leaves marked false, so
    // that writing does not add a mark the file did not have.
    const auto wide = [&](TextEncoding encoding, size_t markBytes) {
        file.encoding = encoding;
        file.marked = markBytes > 0;
        bool valid = true;
        file.text = vantor::win::WideUnitsToWide(bytes.substr(markBytes), encoding, &valid);
        if (!valid)
            file.problem = IsUtf32(encoding) ? L"bytes that are not UTF-32" : L"bytes that are not UTF-16";
        return file;
    };
    const vantor::win::ByteOrderMark mark = vantor::win::ByteOrderMarkOf(bytes);
    if (mark.encoding != TextEncoding::kWindows1252 && mark.encoding != TextEncoding::kUtf8)
        return wide(mark.encoding, mark.size);
    // This has to come before the declaration is looked for: that search compares 8-bit text and
    // would not find "<?xml" with zero bytes between the letters.
    for (const Signature& opening : kOpenings)
        if (bytes.substr(0, opening.bytes.size()) == opening.bytes)
            return wide(opening.encoding, 0);
    if (bytes.substr(0, kEbcdicOpening.size()) == kEbcdicOpening) {
        file.encoding = TextEncoding::kUnread;
        file.problem = L"an EBCDIC text, which is not read";
        return file;
    }
    // The mark is taken off so that it does not become part of the text; marked remembers it for
    // writing.
    if (mark.encoding == TextEncoding::kUtf8) {
        file.marked = true;
        bytes.remove_prefix(mark.size);
    }
    const std::string declared = DeclaredEncoding(bytes);
    // A UTF-8 mark outweighs whatever encoding the declaration names.
    const bool utf8 = file.marked || declared == "utf-8" || declared == "utf8";
    if (utf8) {
        file.encoding = TextEncoding::kUtf8;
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
        // The reader reports which encoding it chose, and that choice is stored so that writing
        // uses the same one.
        file.text = vantor::win::TextFileToWide(bytes, &readAsUtf8);
        file.encoding = readAsUtf8 ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
        return file;
    }
    file.text = vantor::win::AnsiToWide(bytes);
    // The text has been converted by now; an unknown label only adds the problem, which
    // ReadSupportXmlFile turns into a fault that bars writing back.
    if (std::find(std::begin(kSingleByte), std::end(kSingleByte), declared) == std::end(kSingleByte))
        file.problem = L"the encoding \"" + vantor::win::AnsiToWide(declared) +
                       L"\", which is not read (read as Windows-1252)";
    return file;
}

std::string XmlWideToFile(std::wstring_view text, const XmlFileText& as, bool* lossy)
{
    // The Unicode branches do not touch *lossy, so a caller should set it to false before the
    // call.
    switch (as.encoding) {
    case TextEncoding::kUtf8:
        return (as.marked ? std::string(vantor::win::ByteOrderMarkBytes(as.encoding)) : std::string()) +
               vantor::win::WideToUtf8(text);
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be:
    case TextEncoding::kUtf32Le:
    case TextEncoding::kUtf32Be: {
        std::string out(as.marked ? vantor::win::ByteOrderMarkBytes(as.encoding) : std::string_view());
        // Room for one unit per character; characters that need a surrogate pair make the string
        // grow beyond it.
        out.reserve(out.size() + text.size() * (IsUtf32(as.encoding) ? 4 : 2));
        for (wchar_t c : text)
            AppendWide(out, static_cast<char32_t>(c), as.encoding);
        return out;
    }
    default:
        return vantor::win::WideToAnsi(text, lossy);
    }
}
