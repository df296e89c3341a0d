#include <gtest/gtest.h>

#include "checked_format.h"

namespace {

TEST(CheckedFormat, AcceptsOnlyTheReferenceArguments)
{
    const wchar_t* reference = L"\nTransition of %.3f m shortened to %.3f m.\n";
    struct Case {
        const wchar_t* format;
        bool accepted;
    };
    const Case cases[] = {
        {L"\n\u00dcbergang %f auf %f gek\u00fcrzt.\n", true},
        {L"%8.2e -> %-g (100 %%)", true},
        {L"no numbers", false},
        {L"*10124*", false},
        {L"%f", false},
        {L"%f %f %f", false},
        {L"%s %f", false},
        {L"%d %f", false},
        {L"%f %n", false},
        {L"%*f %f", false},
        {L"%1$f %2$f", false},
        {L"%lf %Lf", false},
        {L"%f %f %", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMatchesReference(c.format, reference), c.accepted) << c.format;
        EXPECT_EQ(CheckedFormat(c.format, reference), c.accepted ? c.format : reference);
    }
}

TEST(CheckedFormat, KindsMustMatchInOrder)
{
    EXPECT_TRUE(FormatMatchesReference(L"%s: %d", L"%s (%i)"));
    EXPECT_FALSE(FormatMatchesReference(L"%d: %s", L"%s (%d)"));
    EXPECT_FALSE(FormatMatchesReference(nullptr, L"%d"));
}

}  // namespace
