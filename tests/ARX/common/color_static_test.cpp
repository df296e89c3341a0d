/*
 * Drives a colour swatch through its parent window and judges it by a per-window log of drawing
 * operations instead of screen pixels. The fixture creates the parent first and the swatch as its
 * child. Each test then triggers a paint and compares the last logged fill with the colour the
 * swatch should hold.
 */
#include <gtest/gtest.h>

#include "color_static.h"

namespace {

using vantor::win::ui::DrawLog;

// A dialog-like parent that reflects its controls' colour queries to them.
class ColorStaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, L"#32770", L"host", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 200, 100), nullptr, 0));
        ASSERT_TRUE(swatch.Create(L"", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_NOTIFY,
                                  CRect(10, 10, 64, 22), &parent, 291));
    }
    void TearDown() override { parent.DestroyWindow(); }

    // The colour of the latest background fill of the swatch.
    COLORREF Painted()
    {
        // RGB() leaves the top byte zero, so 0xFFFFFFFF means that no fill was logged and cannot
        // match an expected colour.
        COLORREF color = 0xFFFFFFFF;
        for (const auto& op : DrawLog(swatch.m_hWnd)) {
            if (op.what == L"fill")
                color = op.color;
        }
        return color;
    }

    CWnd parent;
    CMyColorStatic swatch;
};

TEST_F(ColorStaticTest, BlackUntilAColourIsSet)
{
    swatch.RedrawWindow();
    EXPECT_EQ(swatch.Color(), RGB(0, 0, 0));
    EXPECT_EQ(Painted(), RGB(0, 0, 0));
}

TEST_F(ColorStaticTest, RepaintsAtOnceInTheNewColour)
{
    // Green comes twice, so setting the colour already held must paint again too.
    for (COLORREF color : {RGB(0, 255, 0), RGB(0, 255, 0), RGB(12, 34, 56)}) {
        vantor::win::ui::ClearDrawLog(swatch.m_hWnd);
        swatch.SetColor(color);
        EXPECT_EQ(Painted(), color) << "painted without waiting for a message loop";
    }
}

}  // namespace
