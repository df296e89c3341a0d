#include "image_button_with_style.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "theme_test_support.h"

namespace {

using vantor::win::ui::DrawLog;

constexpr UINT kButtonId = 1001;
const CRect kButtonRect(0, 0, 40, 24);
const CRect kContent(3, 3, 37, 21);  // the stand-in's content area: 3 pixels in

enum class Image { None, Bitmap, ColourIcon, MaskIcon };

// What one notification caused: the reply to it, the theme calls and the drawing on the button. It
// holds copies, so it stays valid when the logs are cleared for the next paint.
struct Drawn {
    LRESULT result;
    std::vector<StandInThemeCall> calls;
    std::vector<vantor::win::ui::DrawOp> ops;

    int Count(const char* function) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += std::strcmp(c.function, function) == 0;
        return n;
    }
    // Gives the first matching call or null. The pointer leads into this object's own vector, so
    // it must not outlive the Drawn it came from.
    const StandInThemeCall* Find(const char* function) const
    {
        for (const auto& c : calls)
            if (std::strcmp(c.function, function) == 0)
                return &c;
        return nullptr;
    }
    std::vector<vantor::win::ui::DrawOp> Ops(const wchar_t* what) const
    {
        std::vector<vantor::win::ui::DrawOp> found;
        for (const auto& op : ops)
            if (op.what == what)
                found.push_back(op);
        return found;
    }
};

class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, L"#32770", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100),
                                    nullptr, 0));
        theme_test::UseThemeLibrary(UXTHEME_FULL);
        theme_test::ResetStandIn({TRUE, TRUE, true, 3});
    }
    // The button goes before its parent and before the images it shows. The bitmaps and icons are
    // freed here because BM_SETIMAGE leaves them with the caller.
    void TearDown() override
    {
        button.reset();
        parent.DestroyWindow();
        for (HGDIOBJ o : images)
            ::DeleteObject(o);
        for (HICON i : icons)
            ::DestroyIcon(i);
        theme_test::UseThemeLibrary("");
    }

    void MakeButton(DWORD style, Image image, CSize size)
    {
        // Assigning destroys the previous button together with its window, so a test can call this
        // once for each row of a table. The earlier images stay in their lists until TearDown.
        button = std::make_unique<CImageButtonWithStyle>();
        ASSERT_TRUE(button->Create(L"", WS_CHILD | WS_VISIBLE | style, kButtonRect, &parent, kButtonId));
        switch (image) {
        case Image::None:
            break;
        case Image::Bitmap: {
            HBITMAP b = ::CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
            images.push_back(b);
            button->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b));
            break;
        }
        case Image::ColourIcon:
        case Image::MaskIcon: {
            ICONINFO info{};
            info.fIcon = TRUE;
            // An icon without a colour bitmap keeps its AND and XOR masks one above the other, so
            // the mask is twice the icon's height: a 16 x 16 icon needs 16 x 32.
            info.hbmMask = ::CreateBitmap(size.cx, image == Image::MaskIcon ? 2 * size.cy : size.cy, 1, 1,
                                          nullptr);
            info.hbmColor = image == Image::ColourIcon ? ::CreateBitmap(size.cx, size.cy, 1, 32, nullptr)
                                                       : nullptr;
            // CreateIconIndirect copies both bitmaps, so the originals can be deleted straight
            // afterwards.
            HICON icon = ::CreateIconIndirect(&info);
            ::DeleteObject(info.hbmMask);
            if (info.hbmColor != nullptr)
                ::DeleteObject(info.hbmColor);
            icons.push_back(icon);
            button->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
            break;
        }
        }
    }

    // One custom-draw notification as the system sends it to the parent,
    // which reflects it to the button.
    Drawn Paint(DWORD stage, UINT itemState = 0)
    {
        // Both records are cleared first, so the counts belong to this one notification. The
        // settings are applied again each time, which lets a test change them between paints.
        theme_test::ResetStandIn(settings);
        vantor::win::ui::ClearDrawLog(button->m_hWnd);
        NMCUSTOMDRAW draw{};
        draw.hdr.hwndFrom = button->m_hWnd;
        draw.hdr.idFrom = kButtonId;
        draw.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
        draw.dwDrawStage = stage;
        // The context belongs to the button's window, because the log is read by that window's
        // handle.
        draw.hdc = ::GetDC(button->m_hWnd);
        draw.rc = kButtonRect;
        draw.uItemState = itemState;
        Drawn drawn;
        drawn.result = parent.SendMessage(WM_NOTIFY, kButtonId, reinterpret_cast<LPARAM>(&draw));
        ::ReleaseDC(button->m_hWnd, draw.hdc);
        drawn.calls = theme_test::StandInCalls();
        drawn.ops = DrawLog(button->m_hWnd);
        return drawn;
    }

    CWnd parent;
    std::unique_ptr<CImageButtonWithStyle> button;
    std::vector<HGDIOBJ> images;
    std::vector<HICON> icons;
    StandInThemeSettings settings{TRUE, TRUE, true, 3};
};

// One painted face: the button and item state that go in, then the theme state, the image
// rectangle and the drawing flags expected out.
struct FaceCase {
    const char* what;
    DWORD style;
    UINT itemState;
    Image image;
    CSize size;
    int state;
    CRect imageAt;
    UINT drawFlags;
};

TEST_F(ImageButtonTest, ThemedFaceStateAndImagePlace)
{
    // The content area is 34 x 18 pixels from (3, 3). A centred 16 x 16 image starts at 3 + (34 -
    // 16) / 2 = 12 and 3 + (18 - 16) / 2 = 4. Right alignment gives 37 - 16 = 21, and bottom
    // alignment 21 - 16 = 5.
    const FaceCase cases[] = {
        {"no alignment bits centre", BS_BITMAP, 0, Image::Bitmap, {16, 16}, 1, {12, 4, 28, 20}, DST_BITMAP},
        {"BS_CENTER and BS_VCENTER centre", BS_BITMAP | BS_CENTER | BS_VCENTER, 0, Image::Bitmap, {16, 16}, 1,
         {12, 4, 28, 20}, DST_BITMAP},
        {"left", BS_BITMAP | BS_LEFT, 0, Image::Bitmap, {16, 16}, 1, {3, 4, 19, 20}, DST_BITMAP},
        {"right", BS_BITMAP | BS_RIGHT, 0, Image::Bitmap, {16, 16}, 1, {21, 4, 37, 20}, DST_BITMAP},
        {"top", BS_BITMAP | BS_TOP, 0, Image::Bitmap, {16, 16}, 1, {12, 3, 28, 19}, DST_BITMAP},
        {"bottom", BS_BITMAP | BS_BOTTOM, 0, Image::Bitmap, {16, 16}, 1, {12, 5, 28, 21}, DST_BITMAP},
        {"wider than the content starts left whatever the alignment", BS_BITMAP | BS_RIGHT, 0, Image::Bitmap,
         {50, 10}, 1, {3, 7, 53, 17}, DST_BITMAP},
        {"taller than the content starts at the top when centred", BS_BITMAP, 0, Image::Bitmap, {16, 30}, 1,
         {12, 3, 28, 33}, DST_BITMAP},
        {"taller and bottom-aligned also starts at the top", BS_BITMAP | BS_BOTTOM, 0, Image::Bitmap, {16, 30},
         1, {12, 3, 28, 33}, DST_BITMAP},
        {"disabled whatever its item state", BS_BITMAP | WS_DISABLED | BS_DEFPUSHBUTTON,
         CDIS_SELECTED | CDIS_HOT, Image::Bitmap, {16, 16}, 4, {12, 4, 28, 20}, DST_BITMAP | DSS_DISABLED},
        {"pressed default is pressed", BS_BITMAP | BS_DEFPUSHBUTTON, CDIS_SELECTED, Image::Bitmap, {16, 16}, 3,
         {12, 4, 28, 20}, DST_BITMAP},
        {"hot", BS_BITMAP | BS_DEFPUSHBUTTON, CDIS_HOT, Image::Bitmap, {16, 16}, 2, {12, 4, 28, 20}, DST_BITMAP},
        {"default", BS_BITMAP | BS_DEFPUSHBUTTON, 0, Image::Bitmap, {16, 16}, 5, {12, 4, 28, 20}, DST_BITMAP},
        {"icon sized by its colour bitmap", BS_ICON, 0, Image::ColourIcon, {32, 32}, 1, {4, 3, 36, 35},
         DST_ICON},
        {"icon without colour bitmap: half its mask", BS_ICON, 0, Image::MaskIcon, {16, 16}, 1,
         {12, 4, 28, 20}, DST_ICON},
        {"disabled icon", BS_ICON | WS_DISABLED, 0, Image::ColourIcon, {16, 16}, 4, {12, 4, 28, 20},
         DST_ICON | DSS_DISABLED},
    };
    for (const FaceCase& c : cases) {
        MakeButton(c.style, c.image, c.size);
        const Drawn drawn = Paint(CDDS_PREPAINT, c.itemState);
        EXPECT_EQ(drawn.result, CDRF_SKIPDEFAULT) << c.what;
        const StandInThemeCall* face = drawn.Find("DrawThemeBackground");
        ASSERT_NE(face, nullptr) << c.what;
        EXPECT_EQ(face->part, 1) << c.what;
        // The states are 1 normal, 2 hot, 3 pressed, 4 disabled and 5 default. Disabled outranks
        // pressed and hot, and those two outrank default, so a pressed default button gives 3.
        EXPECT_EQ(face->state, c.state) << c.what;
        EXPECT_EQ(CRect(face->rect), kButtonRect) << c.what;
        EXPECT_FALSE(face->clipGiven) << c.what;
        // Each theme handle opened during the paint must be closed again, or every repaint would
        // leak one.
        EXPECT_EQ(drawn.Count("OpenThemeData"), drawn.Count("CloseThemeData")) << c.what;
        const auto placed = drawn.Ops(c.image == Image::Bitmap ? L"bitmap" : L"icon");
        ASSERT_EQ(placed.size(), 1u) << c.what;
        // An image larger than the content area is neither shrunk nor moved past its left or top
        // edge. At 50 pixels wide and right-aligned it would start at 37 - 50 = -13, but it starts
        // at 3 and runs on to 53.
        EXPECT_EQ(CRect(placed[0].rect), c.imageAt) << c.what;
        EXPECT_EQ(placed[0].flags, c.drawFlags) << c.what;
        EXPECT_TRUE(drawn.Ops(L"focus").empty()) << c.what;
    }
}

TEST_F(ImageButtonTest, FocusRectangleOnTheContentArea)
{
    MakeButton(BS_BITMAP, Image::Bitmap, {16, 16});
    // The focus state alone asks for the rectangle; the rows above paint without it and expect
    // none.
    const auto focus = Paint(CDDS_PREPAINT, CDIS_FOCUS).Ops(L"focus");
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(CRect(focus[0].rect), kContent);
}

TEST_F(ImageButtonTest, WithoutAnImageOnlyTheFaceIsPainted)
{
    // The style announces a bitmap but none is set. The button still paints the face itself and
    // keeps the system from drawing.
    MakeButton(BS_BITMAP, Image::None, {});
    const Drawn drawn = Paint(CDDS_PREPAINT);
    EXPECT_EQ(drawn.result, CDRF_SKIPDEFAULT);
    EXPECT_EQ(drawn.Count("DrawThemeBackground"), 1);
    EXPECT_TRUE(drawn.Ops(L"bitmap").empty());
}

TEST_F(ImageButtonTest, PaintsBeforeEraseAndBeforePaintOnly)
{
    struct StageCase {
        DWORD stage;
        LRESULT result;
        int parentBackgrounds;
        int faces;
    };
    // Before erasing, the parent's background is drawn as well as the face, while before painting
    // the face alone is drawn. The image goes with the face both times, and the other stages are
    // left to the system.
    const StageCase cases[] = {
        {CDDS_PREERASE, CDRF_SKIPDEFAULT, 1, 1},
        {CDDS_PREPAINT, CDRF_SKIPDEFAULT, 0, 1},
        {CDDS_POSTPAINT, CDRF_DODEFAULT, 0, 0},
        {CDDS_POSTERASE, CDRF_DODEFAULT, 0, 0},
        {CDDS_ITEMPREPAINT, CDRF_DODEFAULT, 0, 0},
    };
    MakeButton(BS_BITMAP, Image::Bitmap, {16, 16});
    for (const StageCase& c : cases) {
        const Drawn drawn = Paint(c.stage);
        EXPECT_EQ(drawn.result, c.result) << c.stage;
        EXPECT_EQ(drawn.Count("DrawThemeParentBackground"), c.parentBackgrounds) << c.stage;
        EXPECT_EQ(drawn.Count("DrawThemeBackground"), c.faces) << c.stage;
        EXPECT_EQ(drawn.Ops(L"bitmap").size(), static_cast<size_t>(c.faces)) << c.stage;
        // Find returns null at the stages without a parent background, so the rectangle is read
        // only where one is expected.
        if (c.parentBackgrounds > 0) {
            EXPECT_EQ(CRect(drawn.Find("DrawThemeParentBackground")->rect), kButtonRect);
        }
    }
}

TEST_F(ImageButtonTest, SystemPaintsWithoutImageStyleStylesOrTheme)
{
    struct SystemCase {
        const char* what;
        DWORD style;
        StandInThemeSettings settings;
    };
    // Each row takes away one condition and keeps the others, so each of them alone must be enough
    // to hand painting back to the system.
    const SystemCase cases[] = {
        {"no image style", BS_PUSHBUTTON, {TRUE, TRUE, true, 3}},
        {"application not themed", BS_BITMAP, {FALSE, TRUE, true, 3}},
        {"visual styles switched off", BS_BITMAP, {TRUE, FALSE, true, 3}},
        {"no button theme", BS_ICON, {TRUE, TRUE, false, 3}},
    };
    for (const SystemCase& c : cases) {
        MakeButton(c.style, Image::Bitmap, {16, 16});
        settings = c.settings;
        // These are the two stages at which the button would otherwise paint.
        for (DWORD stage : {CDDS_PREERASE, CDDS_PREPAINT}) {
            // Focus is requested too, so that a focus rectangle drawn on its own would be noticed.
            const Drawn drawn = Paint(stage, CDIS_FOCUS);
            EXPECT_EQ(drawn.result, CDRF_DODEFAULT) << c.what;
            EXPECT_EQ(drawn.Count("DrawThemeBackground"), 0) << c.what;
            EXPECT_TRUE(drawn.Ops(L"bitmap").empty() && drawn.Ops(L"focus").empty()) << c.what;
        }
    }
}

TEST_F(ImageButtonTest, WithoutTheLibraryTheSystemPaintsAtEveryStage)
{
    theme_test::UseThemeLibrary("");
    MakeButton(BS_BITMAP | BS_DEFPUSHBUTTON, Image::Bitmap, {16, 16});
    for (DWORD stage : {CDDS_PREERASE, CDDS_PREPAINT, CDDS_POSTPAINT, CDDS_POSTERASE}) {
        // Pressed and focused are set to show that no item state makes the button draw anything
        // here.
        const Drawn drawn = Paint(stage, CDIS_FOCUS | CDIS_SELECTED);
        EXPECT_EQ(drawn.result, CDRF_DODEFAULT) << stage;
        EXPECT_TRUE(drawn.ops.empty()) << stage;
    }
}

// A library lacking the content-area function: the image sits in the whole
// button rectangle, which the fallback leaves as it was.
TEST_F(ImageButtonTest, MissingContentExportKeepsTheButtonRectangle)
{
    // Replaces the full library chosen in SetUp, and has to come before the paint that uses it.
    theme_test::UseThemeLibrary(UXTHEME_PARTIAL);
    // Left and top alignment put the image on the rectangle's corner, so (0, 0) instead of (3, 3)
    // shows which rectangle was used.
    MakeButton(BS_BITMAP | BS_LEFT | BS_TOP, Image::Bitmap, {16, 16});
    const Drawn drawn = Paint(CDDS_PREPAINT, CDIS_FOCUS);
    EXPECT_EQ(drawn.result, CDRF_SKIPDEFAULT);
    const auto placed = drawn.Ops(L"bitmap");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(CRect(placed[0].rect), CRect(0, 0, 16, 16));
    ASSERT_EQ(drawn.Ops(L"focus").size(), 1u);
    EXPECT_EQ(CRect(drawn.Ops(L"focus")[0].rect), kButtonRect);
}

TEST_F(ImageButtonTest, RuntimeClassIsAButton)
{
    // No window is created, since the runtime class can be asked of the bare object.
    CImageButtonWithStyle b;
    EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CImageButtonWithStyle)));
}

}  // namespace
