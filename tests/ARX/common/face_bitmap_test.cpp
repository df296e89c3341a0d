#include "face_bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pictures above 512 pixels were once recoloured only in their first 2048 bytes.
TEST(FaceBitmap, WhiteBecomesButtonFaceOverTheWholeBitmap)
{
    for (int side : {16, 24, 48}) {
        const size_t bytes = static_cast<size_t>(side) * side * 4;
        std::vector<BYTE> bits(bytes, 255);
        bits[4] = 254;  // one nearly white pixel stays
        bits[7] = 17;   // the fourth byte of a white pixel stays
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(side, side, 1, 32, bits.data()));
        ReplaceWhiteWithButtonFace(bitmap);
        std::vector<BYTE> out(bytes);
        ASSERT_EQ(bitmap.GetBitmapBits(static_cast<DWORD>(bytes), out.data()), bytes);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(out[4], 254);
        EXPECT_EQ(out[5], 255);
        for (size_t i : {size_t(0), size_t(2044), size_t(2048), bytes - 4}) {
            if (i >= bytes)
                continue;
            EXPECT_EQ(out[i], GetBValue(face)) << side << " at " << i;
            EXPECT_EQ(out[i + 1], GetGValue(face)) << side << " at " << i;
            EXPECT_EQ(out[i + 2], GetRValue(face)) << side << " at " << i;
        }
        EXPECT_EQ(out[7], 17);
    }
}

}  // namespace
