/*
 * Takes over the painting of image buttons through the reflected custom-draw notice while visual
 * styles are on. The handler draws the themed background, asks the theme for the content
 * rectangle, then has the bitmap or icon helper fetch the button's image and draw it there by its
 * alignment bits. Every early return leaves the result at CDRF_DODEFAULT, so the system's own
 * painting goes on.
 */
#include "image_button_with_style.h"

#include <algorithm>

#include "theme_library.h"

namespace {

constexpr int kPushButtonPart = 1;
enum PushButtonState { kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4, kDefault = 5 };

// Where an image of the given size sits in the content rectangle, after the
// button's alignment bits (both or neither bit of an axis centres).
CPoint ImagePosition(const CRect& content, CSize image, DWORD style)
{
    // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER both vertical bits, so equality
    // with a single bit tells an edge from centring.
    const DWORD horizontal = style & (BS_LEFT | BS_RIGHT);
    const DWORD vertical = style & (BS_TOP | BS_BOTTOM);
    int x;
    // An image wider than the content starts at the left edge whatever its alignment. A 16 wide
    // image in a content from 4 to 44 centres at 4 + (40 - 16) / 2 = 16.
    if (image.cx > content.Width() || horizontal == BS_LEFT)
        x = content.left;
    else if (horizontal == BS_RIGHT)
        x = content.right - image.cx;
    else
        x = content.left + (content.Width() - image.cx) / 2;
    // Capped to the content's height, so a taller image lands at content.top in all three cases
    // below.
    const int height = std::min<int>(image.cy, content.Height());
    int y;
    if (vertical == BS_TOP)
        y = content.top;
    else if (vertical == BS_BOTTOM)
        y = content.bottom - height;
    else
        y = content.top + (content.Height() - height) / 2;
    return CPoint(x, y);
}

CSize BitmapSize(HDC dc, HBITMAP bitmap)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no bit buffer and a bit count of 0 in the header, GetDIBits copies no pixels and only
    // fills in the header.
    if (::GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS) == 0)
        return CSize(0, 0);
    // The height is negative for a top-down bitmap.
    return CSize(info.bmiHeader.biWidth, std::abs(info.bmiHeader.biHeight));
}

}  // namespace

IMPLEMENT_DYNAMIC(CImageButtonWithStyle, CButton)

BEGIN_MESSAGE_MAP(CImageButtonWithStyle, CButton)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CImageButtonWithStyle::OnCustomDraw)
END_MESSAGE_MAP()

void CImageButtonWithStyle::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    const DWORD style = GetStyle();
    if ((style & (BS_ICON | BS_BITMAP)) == 0 || !g_themeLibrary.IsAppThemed()
        || !g_themeLibrary.IsThemeActive())
        return;
    if (draw->dwDrawStage == CDDS_PREERASE)
        g_themeLibrary.DrawThemeParentBackground(m_hWnd, draw->hdc, &draw->rc);
    if (draw->dwDrawStage != CDDS_PREERASE && draw->dwDrawStage != CDDS_PREPAINT)
        return;
    HTHEME theme = g_themeLibrary.OpenThemeData(m_hWnd, L"BUTTON");
    if (theme == nullptr)
        return;

    // The order ranks the states: a disabled button never looks pressed or hot, and a pressed one
    // under the mouse shows as pressed.
    int state = kNormal;
    if (style & WS_DISABLED)
        state = kDisabled;
    else if (draw->uItemState & CDIS_SELECTED)
        state = kPressed;
    else if (draw->uItemState & CDIS_HOT)
        state = kHot;
    else if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        state = kDefault;

    g_themeLibrary.DrawThemeBackground(theme, draw->hdc, kPushButtonPart, state, &draw->rc, nullptr);
    CRect content(draw->rc);
    g_themeLibrary.GetThemeBackgroundContentRect(theme, draw->hdc, kPushButtonPart, state, &draw->rc,
                                                 &content);
    g_themeLibrary.CloseThemeData(theme);

    CDC* dc = CDC::FromHandle(draw->hdc);
    // A button with both image bits set is treated as a bitmap button.
    if (style & BS_BITMAP)
        DrawBitmapImage(dc, content, style);
    else
        DrawIconImage(dc, content, style);
    if (draw->uItemState & CDIS_FOCUS)
        ::DrawFocusRect(draw->hdc, &content);
    *result = CDRF_SKIPDEFAULT;
}

void CImageButtonWithStyle::DrawBitmapImage(CDC* dc, const CRect& content, DWORD style)
{
    // BM_GETIMAGE hands out the button's own handle, not a copy, so it is not deleted here.
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
    if (bitmap == nullptr)
        return;
    const CSize size = BitmapSize(dc->GetSafeHdc(), bitmap);
    const CPoint at = ImagePosition(content, size, style);
    ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, at.x, at.y,
                 size.cx, size.cy, DST_BITMAP | ((style & WS_DISABLED) ? DSS_DISABLED : DSS_NORMAL));
}

void CImageButtonWithStyle::DrawIconImage(CDC* dc, const CRect& content, DWORD style)
{
    auto icon = reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON));
    if (icon == nullptr)
        return;
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info))
        return;
    CSize size(0, 0);
    BITMAP bitmap{};
    // The colour bitmap has the icon's own size; without one the mask gives it, 32 by 64 for a 32
    // by 32 icon.
    if (info.hbmColor != nullptr && ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) != 0) {
        size = CSize(bitmap.bmWidth, bitmap.bmHeight);
    } else if (info.hbmMask != nullptr && ::GetObjectW(info.hbmMask, sizeof bitmap, &bitmap) != 0) {
        // A monochrome icon's mask holds the AND and the XOR image one above the other.
        size = CSize(bitmap.bmWidth, bitmap.bmHeight / 2);
    }
    // The bitmaps handed out are copies of the caller's to free.
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    const CPoint at = ImagePosition(content, size, style);
    ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, at.x, at.y,
                 size.cx, size.cy, DST_ICON | ((style & WS_DISABLED) ? DSS_DISABLED : DSS_NORMAL));
}
