#include "theme_library.h"

#include <gtest/gtest.h>

#include <string>

#include "theme_test_support.h"

namespace {

// Coordinates no real content area would have here, so any write to the rectangle shows.
constexpr RECT kUntouched{-7, -7, -7, -7};

struct BinderCase {
    const char* what;
    std::string file;
    BOOL appThemed;
    bool opens;
    HRESULT drawn;         // DrawThemeBackground, DrawThemeParentBackground, CloseThemeData
    HRESULT contentFound;  // GetThemeBackgroundContentRect
};

class ThemeLibraryTest : public ::testing::Test {
protected:
    // g_themeLibrary outlives the test, so the library chosen in it must not stay for the next
    // one.
    void TearDown() override { theme_test::UseThemeLibrary(""); }
};

// Every forwarder either reaches the library's function or gives its fixed
// fallback without writing to the caller's out-parameter.
TEST_F(ThemeLibraryTest, ForwardsToTheLibraryOrFallsBack)
{
    // The middle row shows that functions are bound one by one: a missing export makes only its
    // own call fail, while the others still reach the library.
    const BinderCase cases[] = {
        {"no library", "", FALSE, false, E_FAIL, E_FAIL},
        {"library without the content-area export", UXTHEME_PARTIAL, TRUE, true, S_OK, E_FAIL},
        {"complete library", UXTHEME_FULL, TRUE, true, S_OK, S_OK},
    };
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, L"#32770", L"host", WS_POPUP, CRect(0, 0, 50, 30), nullptr, 0));
    HDC dc = ::GetDC(window.m_hWnd);
    for (const BinderCase& c : cases) {
        theme_test::UseThemeLibrary(c.file);
        theme_test::ResetStandIn({TRUE, TRUE, true, 3});
        EXPECT_EQ(g_themeLibrary.IsAppThemed(), c.appThemed) << c.what;
        EXPECT_EQ(g_themeLibrary.IsThemeActive(), c.appThemed) << c.what;
        HTHEME theme = g_themeLibrary.OpenThemeData(window.m_hWnd, L"BUTTON");
        EXPECT_EQ(theme != nullptr, c.opens) << c.what;
        const RECT bounds{0, 0, 40, 20};
        RECT content = kUntouched;
        // Without a library the theme handle is null and is still passed on; the forwarders then
        // return E_FAIL.
        EXPECT_EQ(g_themeLibrary.DrawThemeBackground(theme, dc, 1, 1, &bounds, nullptr), c.drawn) << c.what;
        EXPECT_EQ(g_themeLibrary.GetThemeBackgroundContentRect(theme, dc, 1, 1, &bounds, &content),
                  c.contentFound)
            << c.what;
        if (c.contentFound == S_OK)
            EXPECT_EQ(CRect(content), CRect(3, 3, 37, 17)) << c.what;
        else
            EXPECT_EQ(CRect(content), CRect(kUntouched)) << c.what;
        EXPECT_EQ(g_themeLibrary.DrawThemeParentBackground(window.m_hWnd, dc, &bounds), c.drawn) << c.what;
        EXPECT_EQ(g_themeLibrary.CloseThemeData(theme), c.drawn) << c.what;
    }
    ::ReleaseDC(window.m_hWnd, dc);
    window.DestroyWindow();
}

// Visual styles switched off in a present library: the library's own answer.
TEST_F(ThemeLibraryTest, StylesSwitchedOffAreTheLibrarysAnswer)
{
    theme_test::UseThemeLibrary(UXTHEME_FULL);
    // The two flags differ, so a forwarder that derived one answer from the other would be
    // noticed.
    theme_test::ResetStandIn({TRUE, FALSE, true, 3});
    EXPECT_EQ(g_themeLibrary.IsAppThemed(), TRUE);
    EXPECT_EQ(g_themeLibrary.IsThemeActive(), FALSE);
    EXPECT_EQ(theme_test::StandInCalls().size(), 2u) << "each call reaches the library";
}

}  // namespace
