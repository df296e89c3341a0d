/*
 * Checks message lookup: a listed number gives its text, an unlisted one comes back between
 * asterisks.
 */
#include <gtest/gtest.h>

#include "lanes_msg.h"

namespace {

// CIV_LANES.txt beside the tests.
TEST(GetMsg, TextsOfThePluginsMessageFile)
{
    for (char kind : {'D', 'Q', '\0'}) {
        EXPECT_EQ(GetMsg(kind, 9002), L"Keine Verbindung");
        EXPECT_EQ(GetMsg(kind, 12345), L"*12345*");
    }
}

}  // namespace
