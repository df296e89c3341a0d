/*
 * Checks the conversion between Windows-1252 bytes and wide text in both directions: AnsiToWide
 * into a buffer, and WriteWideText through a temporary file whose bytes are read back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "wide_text.h"

namespace {

std::string WrittenBytes(const wchar_t* text, int* result)
{
    FILE* file = std::tmpfile();
    *result = WriteWideText(file, text);
    // Repositioning is required between writing and reading the same stream.
    std::rewind(file);
    std::string bytes;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        bytes += static_cast<char>(c);
    std::fclose(file);
    return bytes;
}

TEST(WideText, AnsiToWideConvertsWindows1252ByteForByte)
{
    // The literal is split after \xdf because a hex escape swallows every hex digit that follows,
    // and the e would be one.
    const char in[] = "Fahrspurrand_Au\xdf" "en \x80 \xf6";
    wchar_t out[sizeof in];
    EXPECT_EQ(AnsiToWide(out, in), static_cast<int>(sizeof in - 1));
    EXPECT_STREQ(out, L"Fahrspurrand_Au\u00dfen \u20ac \u00f6");
}

TEST(WideText, WriteWideTextWritesTheWholeTextVerbatim)
{
    struct Case {
        const wchar_t* text;
        std::string bytes;
    };
    const Case cases[] = {
        {L"", ""},
        {L"100 % %d %s", "100 % %d %s"},
        {L"H\u00f6he \u20ac\r\n", "H\xf6he \x80\r\n"},
        {L"\u0100 outside", "? outside"},  // no 1252 byte: replaced, the rest still written
    };
    for (const Case& c : cases) {
        int result = -1;
        EXPECT_EQ(WrittenBytes(c.text, &result), c.bytes);
        EXPECT_EQ(result, static_cast<int>(std::wcslen(c.text)));
    }
}

}  // namespace
