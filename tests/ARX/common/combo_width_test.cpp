/*
 * Checks the drop-down width fitted to a combo box, first with an empty list and then with three
 * entries, under a fixed font that lets the widths be worked out by hand.
 */
#include <gtest/gtest.h>

#include "combo_width.h"

namespace {

TEST(FitComboDropWidth, WidestEntryPlusScrollBarAndEdges)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, L"#32770", L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 10, 20), &parent, 10));
    CFont font;
    font.CreatePointFont(80, L"MS Shell Dlg");  // 6 pixels a character
    combo.SetFont(&font);
    const int frame = GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);

    // With no entries the extra average character is left out as well.
    FitComboDropWidth(&combo);
    EXPECT_EQ(combo.GetDroppedWidth(), frame);

    // The longest entry stands in the middle, so neither the first nor the last one can decide the
    // width: 18 * 6 + 6 = 114 pixels beyond the frame.
    for (const wchar_t* entry : {L"abc", L"Fahrspurrand_Au\u00dfen", L"Standard"})
        combo.AddString(entry);
    FitComboDropWidth(&combo);
    // The longest entry, 18 characters, and one average character more.
    EXPECT_EQ(combo.GetDroppedWidth(), frame + 18 * 6 + 6);
}

}  // namespace
