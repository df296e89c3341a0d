// Flat DrawStateW and DrawFocusRect, as image buttons paint with them.
#include <gtest/gtest.h>

#include "win/ui.h"

namespace {

using vantor::win::ui::ClearDrawLog;
using vantor::win::ui::DrawLog;

// The draw log is kept by window, so the test needs a real host window whose DC it can paint on.
TEST(DrawState, RecordsBitmapsAndIconsWithTheirKindAndRefusesTheRest) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, L"#32770", L"host", WS_POPUP, CRect(0, 0, 100, 50), nullptr, 0));
  HDC dc = GetDC(window.m_hWnd);
  HBITMAP bitmap = CreateBitmap(8, 6, 1, 32, nullptr);
  // CreateIconIndirect copies both bitmaps, so the test still owns them and deletes them itself at
  // the end.
  ICONINFO info{TRUE, 0, 0, CreateBitmap(4, 4, 1, 1, nullptr), CreateBitmap(4, 4, 1, 32, nullptr)};
  HICON icon = CreateIconIndirect(&info);
  struct Case {
    LPARAM data;
    UINT flags;
    BOOL drawn;
    const wchar_t* what;
  };
  // The handle must be of the kind the flags name: an icon passed as DST_BITMAP is refused and
  // leaves no entry.
  const Case cases[] = {
      {reinterpret_cast<LPARAM>(bitmap), DST_BITMAP | DSS_DISABLED, TRUE, L"bitmap"},
      {reinterpret_cast<LPARAM>(icon), DST_ICON, TRUE, L"icon"},
      {reinterpret_cast<LPARAM>(icon), DST_BITMAP, FALSE, nullptr},
      {reinterpret_cast<LPARAM>(bitmap), DST_TEXT, FALSE, nullptr},
  };
  for (const Case& c : cases) {
    // Clearing first means that the log holds this case's entry alone.
    ClearDrawLog(window.m_hWnd);
    EXPECT_EQ(DrawStateW(dc, nullptr, nullptr, c.data, 0, 2, 3, 8, 6, c.flags), c.drawn) << c.flags;
    const auto& log = DrawLog(window.m_hWnd);
    ASSERT_EQ(log.size(), c.drawn ? 1u : 0u) << c.flags;
    if (c.drawn) {
      EXPECT_EQ(log[0].what, c.what);
      // The call gives position and size, the log gives edges: 2 + 8 = 10 and 3 + 6 = 9.
      EXPECT_EQ(CRect(log[0].rect), CRect(2, 3, 10, 9));
      EXPECT_EQ(log[0].flags, c.flags);
    }
  }
  ClearDrawLog(window.m_hWnd);
  const RECT focus{1, 2, 3, 4};
  EXPECT_TRUE(DrawFocusRect(dc, &focus));
  ASSERT_EQ(DrawLog(window.m_hWnd).size(), 1u);
  EXPECT_EQ(DrawLog(window.m_hWnd)[0].what, L"focus");
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  DestroyIcon(icon);
  DeleteObject(bitmap);
  ReleaseDC(window.m_hWnd, dc);
  window.DestroyWindow();
}

}  // namespace
