/*
 * Measures the entries in the combo box's own font and sets the dropped width from the widest, so
 * it has to run after the font and the entries are in place.
 */
#include "combo_width.h"

#include <algorithm>

void FitComboDropWidth(CComboBox* combo)
{
    CDC* dc = combo->GetDC();
    // Without a font of its own the window draws with the system font, which the DC holds.
    const HFONT font = reinterpret_cast<HFONT>(combo->SendMessage(WM_GETFONT));
    CFont* previous = font != nullptr ? dc->SelectObject(CFont::FromHandle(font)) : nullptr;
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    LONG widest = 0;
    const int count = static_cast<int>(combo->SendMessage(CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        CString text;
        combo->GetLBText(i, text);
        SIZE extent{};
        GetTextExtentPoint32(dc->GetSafeHdc(), text, text.GetLength(), &extent);
        // Each entry gets one average character of slack: an extent of 120 with an average of 6
        // counts as 126. An empty list leaves 0.
        widest = std::max(widest, extent.cx + metrics.tmAveCharWidth);
    }
    if (previous != nullptr)
        dc->SelectObject(previous);
    combo->ReleaseDC(dc);
    const int width = GetSystemMetrics(SM_CXVSCROLL) + widest + 2 * GetSystemMetrics(SM_CXEDGE);
    combo->SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width));
}
