#include "file_name_part.h"

#include <gtest/gtest.h>

#include <string>

// A name read from a file or a drawing becomes one part of a file name and
// never leads out of its folder.
TEST(FileNamePart, SeparatorsForbiddenCharactersAndDotRunsBecomeUnderscores)
{
    const struct {
        const wchar_t* text;
        const wchar_t* part;
    } rows[] = {
        {L"K1", L"K1"},
        {L"/b", L"_b"},
        {L"\\b", L"_b"},
        {L"..", L"__"},
        {L"../../etc", L"______etc"},
        {L"a<b>c|d?e*f\"g:h", L"a_b_c_d_e_f_g_h"},
        {L"A\tB\x01", L"A_B_"},
        {L"Gel\u00e4nde 1.2", L"Gel\u00e4nde 1.2"},
        {L".b", L".b"},
        {L"", L""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::wstring(FileNamePart(row.text).GetString()), row.part) << row.text;
    EXPECT_EQ(std::wstring(FileNamePart(nullptr).GetString()), L"");
}
