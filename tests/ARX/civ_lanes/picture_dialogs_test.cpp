// The sheet of the national standard and the product information.
#include "dialog_test_support.h"
#include "lanes_commands.h"
#include "pic_dlg.h"
#include "pver_dlg.h"

using vantor::win::ui::DialogUser;

namespace lanes_test {
namespace {

class PictureDialogs : public DialogTest {};

// Width in pixels of the bitmap shown by a static control, or 0 when it shows none. FromHandle
// only wraps the handle, so the bitmap still belongs to the control.
int PictureWidth(DialogUser& user, int id)
{
    HBITMAP bitmap = static_cast<CStatic*>(user.Item(id))->GetBitmap();
    if (bitmap == nullptr)
        return 0;
    BITMAP info{};
    CBitmap::FromHandle(bitmap)->GetBitmap(&info);
    return info.bmWidth;
}

TEST_F(PictureDialogs, SheetOfTheStandard)
{
    // Codes are matched exactly, including case: "DEU" has a sheet, while "deu" leaves the picture
    // empty, as do an empty and an unlisted code.
    struct Case {
        const wchar_t* standard;
        int width;
    };
    const Case cases[] = {{L"DEU", 448}, {L"A", 448}, {L"CH", 448}, {L"HUN", 448},
                          {L"deu", 0},   {L"", 0},    {L"CZ", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.standard));
        picDlg dlg(c.standard);
        // The answer has to be queued before DoModal, which returns only when the dialog has
        // closed; the checks in the lambda run while it is open.
        Driver().QueueDialog(230, [&](DialogUser& user) {
            EXPECT_EQ(user.Caption(), L"Dialog");
            EXPECT_EQ(PictureWidth(user, 216), c.width);
            user.Ok();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
        // Clears the driver's record so that the next standard is judged on its own dialog.
        Driver().Reset();
    }
}

TEST_F(PictureDialogs, ProductInformationFromItsCommand)
{
    Driver().QueueDialog(260, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"Produktinformation");
        EXPECT_EQ(PictureWidth(user, 216), 600);
        EXPECT_TRUE(user.Visible(216));
        EXPECT_EQ(user.Text(218), L"Produktname:");
        EXPECT_EQ(user.Text(222), L"Produktversion:");
        EXPECT_EQ(user.Text(1), L"Schlie\u00dfen");
        EXPECT_EQ(user.Text(232), L"AutoCAD Vantor 2011");
        EXPECT_EQ(user.Text(233), L"3.8.1.1");
        EXPECT_TRUE(user.Item(232)->GetStyle() & ES_READONLY) << "selectable, not editable";
        // Control 1 is the button with the id IDOK, which is why the recorded result below is
        // IDOK.
        user.Click(1);
    });
    ProductInfoCommand();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_EQ(Driver().Dialogs().size(), 1u);
    EXPECT_EQ(Driver().Dialogs()[0].result, IDOK);
}

}  // namespace
}  // namespace lanes_test
