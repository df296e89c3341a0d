/*
 * Runs the REB021 export dialog without a user: each test builds it over a small tree of sites,
 * alignments and profiles, queues a script for dialog 207 with the driver, then calls DoModal. The
 * script must be queued first, since DoModal returns only once the script has closed the dialog.
 * Checks inside the script see the open dialog; those after DoModal see what it left in its
 * members and the messages it raised.
 */
#include "plugin_resources.h"
#include "reb021w_dlg.h"
#include "reb_fixture.h"
#include "win/shell.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

class DialogFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        LoadPlugin(ShippedLibraryFolder());
        DialogDriver::Instance().Reset();
        vantor::win::ClearCallLog();
        // Two sites with the same alignment names, so only the site tells them apart. The unnamed
        // one is what the dialog lists as *None*.
        for (const wchar_t* name : {L"", L"Nord"}) {
            auto* site = new reb::tsite;
            site->name = name;
            for (const wchar_t* alignmentName : {L"Achse 1", L"Achse 2"}) {
                auto* alignment = new reb::talignment;
                alignment->name = alignmentName;
                auto* layout = new reb::tprofile;
                layout->name = L"Entwurf";
                layout->kind = 1;
                auto* surface = new reb::tprofile;
                surface->name = L"Gelaende";
                // The surface goes in ahead of the layout, so a dialog that merely took the first
                // profile would show Gelaende and fail.
                alignment->profiles.Add(surface);
                alignment->profiles.Add(layout);
                site->alignments.Add(alignment);
            }
            sites_.Add(site);
        }
    }
    void TearDown() override
    {
        // The tree is built with plain new and handed to the dialogs by pointer, so it is freed
        // here, after the test's dialog is gone.
        FreeSiteTree(sites_);
        UnloadPlugin();
        DialogDriver::Instance().Reset();
        vantor::host::resetSession();
    }
    SiteArray sites_;
};

TEST_F(DialogFrame, PreselectionIgnoresCaseAndListsOnlyLayoutProfiles)
{
    // Site and alignment differ from the tree in case only; the profile names a surface, so the
    // selection has to fall to Entwurf.
    reb021wDlg dialog(&sites_, L"NORD", L"achse 2", L"Gelaende", nullptr);
    DialogDriver::Instance().QueueDialog(207, [](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"Write REB021");
        EXPECT_EQ(user.Text(209), L"Nord");
        EXPECT_EQ(user.Text(211), L"Achse 2");
        EXPECT_EQ(user.Text(212), L"Entwurf") << "a surface profile is not offered";
        EXPECT_EQ(user.Text(2), L"Cancel");
        user.Select(209, L"*None*");
        EXPECT_EQ(user.Text(211), L"Achse 1") << "a new site selects its first alignment";
        // With no output file this OK raises the one message checked below and keeps the dialog
        // open; the second OK ends it with IDOK.
        user.Ok();
        EXPECT_TRUE(user.IsOpen()) << "no output file";
        user.Set(201, L"/tmp/none.021");
        user.Ok();
    });
    {
        PluginResourceScope resources;
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(dialog.mode, 1);
    EXPECT_EQ(dialog.m_site, L"*None*");
    EXPECT_EQ(dialog.m_profile, L"Entwurf");
    ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
    EXPECT_EQ(DialogDriver::Instance().Messages()[0].text, L"Output file was not specified!");
    EXPECT_EQ(DialogDriver::Instance().Messages()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(DialogFrame, ButtonImagesShowWhiteAsTheButtonFace)
{
    reb021wDlg dialog(&sites_, L"", L"", L"", nullptr);
    DialogDriver::Instance().QueueDialog(207, [](DialogUser& user) {
        auto* button = dynamic_cast<CButton*>(user.Item(200));
        ASSERT_NE(button, nullptr);
        HBITMAP image = button->GetBitmap();
        ASSERT_NE(image, nullptr);
        BYTE pixels[16 * 16 * 4];
        ASSERT_EQ(GetBitmapBits(image, sizeof pixels, pixels), static_cast<LONG>(sizeof pixels));
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // Pixel in row 5, column 5 of a 16-wide image at 4 bytes each: byte 340. Bytes run blue,
        // green, red.
        const BYTE* inner = pixels + (5 * 16 + 5) * 4;
        EXPECT_EQ(inner[0], GetBValue(face));
        EXPECT_EQ(inner[1], GetGValue(face));
        EXPECT_EQ(inner[2], GetRValue(face));
        EXPECT_EQ(pixels[0], 0) << "a dark pixel keeps its colour";
        user.Cancel();
    });
    PluginResourceScope resources;
    dialog.DoModal();
}

}  // namespace
}  // namespace civreb::test
