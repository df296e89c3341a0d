// The encodings an XML support file comes in, judged by Python's codecs:
// each is read as the characters written, and written back byte for byte;
// what no reader here takes is said, never taken for other text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "test_output.h"
#include "xml/xml_file_text.h"

namespace {

namespace fs = std::filesystem;

// Beyond Windows-1252 and the 16-bit plane, so that every wide encoding
// shows its units and pairs.
const wchar_t kText[] = L"<?xml version=\"1.0\" encoding=\"ENC\"?>\r\n<Legend desc=\"B\u00e4ume \u20ac \U0001F333\"/>\r\n";

// A file that cannot be opened gives an empty string, which the caller catches by asserting that
// there are bytes.
std::string Read(const fs::path& file)
{
    std::string bytes;
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[4096];
        // The loop ends at the first read of zero bytes, so a file longer than the buffer is
        // gathered in pieces, zero bytes included.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// Python writes one file per case, named by the case's index. Each is read, compared with kText
// and turned back into bytes, which must equal the file.
TEST(XmlFileText, EveryEncodingWithOrWithoutItsMarkReadsAsWrittenAndGoesBackByteForByte)
{
    struct Case {
        const char* codec;     // Python's name
        const char* declared;  // in the declaration
        bool mark;             // Python writes a mark first
        vantor::win::TextEncoding encoding;
    };
    // The codecs ending in -le and -be write no mark of their own, so a marked case needs one put
    // in front; utf-8-sig writes its mark itself.
    const Case cases[] = {
        {"utf-8", "UTF-8", false, vantor::win::TextEncoding::kUtf8},      {"utf-8-sig", "UTF-8", true, vantor::win::TextEncoding::kUtf8},
        {"utf-16-le", "UTF-16", false, vantor::win::TextEncoding::kUtf16Le}, {"utf-16-be", "UTF-16", false, vantor::win::TextEncoding::kUtf16Be},
        {"utf-32-le", "UTF-32", false, vantor::win::TextEncoding::kUtf32Le}, {"utf-32-be", "UTF-32", false, vantor::win::TextEncoding::kUtf32Be},
        {"utf-16-le", "UTF-16", true, vantor::win::TextEncoding::kUtf16Le},  {"utf-16-be", "UTF-16", true, vantor::win::TextEncoding::kUtf16Be},
        {"utf-32-le", "UTF-32", true, vantor::win::TextEncoding::kUtf32Le},  {"utf-32-be", "UTF-32", true, vantor::win::TextEncoding::kUtf32Be},
    };
    // The folder is emptied first, so a file left from an earlier run cannot stand in for one that
    // Python failed to write.
    const fs::path dir = vantor::test::outputDir() / "xml_file_text";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The doubled backslashes leave the escapes for Python to resolve, which keeps the script
    // plain ASCII. The text must stay the same as kText, since the comparison below relies on it.
    std::string script = "import sys\ntext = '" + std::string("<?xml version=\"1.0\" encoding=\"ENC\"?>\\r\\n<Legend desc=\"B\\u00e4ume \\u20ac \\U0001F333\"/>\\r\\n") + "'\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        script += "open(sys.argv[1] + '/" + std::to_string(i) + "', 'wb').write(" +
                  (cases[i].mark && std::string(cases[i].codec) != "utf-8-sig"
                       ? std::string("'\\ufeff'.encode('") + cases[i].codec + "') + "
                       : std::string()) +
                  "text.replace('ENC', '" + cases[i].declared + "').encode('" + cases[i].codec + "'))\n";
    std::FILE* out = std::fopen((dir / "write.py").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs(script.c_str(), out);
    // Closing flushes the script to disk before Python is started on it.
    std::fclose(out);
    ASSERT_EQ(std::system(("/usr/bin/python3 " + (dir / "write.py").string() + " " + dir.string()).c_str()), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.codec) + (c.mark ? " with its mark" : ""));
        const std::string bytes = Read(dir / std::to_string(i));
        ASSERT_FALSE(bytes.empty());
        const XmlFileText read = XmlFileToWide(bytes);
        std::wstring expected = kText;
        // The declaration stays part of the text that is read, so the expected text needs the
        // declared name too. The names are ASCII, so widening them char by char is enough.
        expected.replace(expected.find(L"ENC"), 3, std::wstring(c.declared, c.declared + std::strlen(c.declared)));
        EXPECT_EQ(read.encoding, c.encoding);
        EXPECT_EQ(read.marked, c.mark);
        EXPECT_EQ(read.problem, L"");
        EXPECT_TRUE(read.text == expected);
        // The whole result of the read is passed back, because its encoding and mark decide which
        // bytes are written.
        EXPECT_EQ(XmlWideToFile(read.text, read), bytes);
    }
}

// Text that is not what its encoding makes of it is read as far as it goes
// and said; EBCDIC is not read at all.
TEST(XmlFileText, BytesNoReaderTakesAreSaid)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        const wchar_t* problem;
        vantor::win::TextEncoding encoding;
    };
    // The s suffix keeps the zero bytes, where a plain C string would stop at the first one. The
    // UTF-32 case past the end holds 0x110000, one above the highest code point 0x10FFFF. FF FE
    // opens both little-endian marks, and the two zero bytes after it are what make the third case
    // UTF-32.
    const Case cases[] = {
        {"UTF-16 cut within a character", "\xFF\xFE<\0a\0/\0>\0\n"s, L"bytes that are not UTF-16",
         vantor::win::TextEncoding::kUtf16Le},
        {"UTF-16 with a lone surrogate", "\xFE\xFF\0<\xD8\0\0>"s, L"bytes that are not UTF-16",
         vantor::win::TextEncoding::kUtf16Be},
        {"UTF-32 cut within a character", "\xFF\xFE\0\0<\0\0\0a\0"s, L"bytes that are not UTF-32",
         vantor::win::TextEncoding::kUtf32Le},
        {"UTF-32 past the last character", "\0\0\xFE\xFF\0\0\0<\0\x11\0\0"s, L"bytes that are not UTF-32",
         vantor::win::TextEncoding::kUtf32Be},
        {"EBCDIC", "\x4C\x6F\xA7\x94\x93\x40\xA5\x85\x99\xA2\x89\x96\x95"s, L"an EBCDIC text, which is not read",
         vantor::win::TextEncoding::kUnread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const XmlFileText read = XmlFileToWide(c.bytes);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.encoding, c.encoding);
        // An unread encoding gives no text at all. In the other cases the part before the bad
        // bytes is kept, and it starts with '<', so the mark is not part of the text.
        if (c.encoding == vantor::win::TextEncoding::kUnread)
            EXPECT_TRUE(read.text.empty());
        else
            EXPECT_EQ(read.text.substr(0, 1), L"<");
    }
}

}  // namespace
