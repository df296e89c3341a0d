// The plug-in's message texts, from its own message file.

#include <gtest/gtest.h>

#include "tractrix_msg.h"

namespace {

TEST(TractrixMessages, TextsByNumberWhateverTheKind)
{
    EXPECT_EQ(GetTrMsg('m', 40738), CString(L"\nKeine L\u00f6sung gefunden."));
    EXPECT_EQ(GetTrMsg('x', 40738), GetTrMsg('m', 40738));
    EXPECT_EQ(GetTrMsg('m', 12345), CString(L"*12345*"));
}

}  // namespace
