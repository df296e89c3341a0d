// The widening dialog: which controls the parts enable, the pictures, the
// lengths that follow the speed, the number format and the OK checks.

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <set>

#include "dialog_test_support.h"
#include "themed_button_check.h"
#include "widening_dlg.h"

using namespace widening_test;
using vantor::win::ui::DialogUser;

namespace {

class WideningDialog : public WideningDialogTest {
protected:
    // Shows the dialog with the record, runs look inside and cancels.
    INT_PTR Show(CWideningDlg& dialog, std::function<void(DialogUser&, CWideningDlg&)> look)
    {
        // Queued before DoModal, which returns only once the dialog is closed, so nothing after it
        // could act as the user. Cancel runs only if look left the dialog open; a look that
        // presses OK keeps its result.
        Driver().QueueDialog(102, [&](DialogUser& u) {
            look(u, *u.As<CWideningDlg>());
            if (u.IsOpen())
                u.Cancel();
        });
        return dialog.DoModal();
    }
};

TEST_F(WideningDialog, EnablingRules)
{
    // Controls: opening length, closing length, speed, definition, straight
    // length, "To the end", direction, end station, end X.
    const int kIds[] = {176, 190, 160, 121, 197, 205, 120, 199, 171};
    // The types stand in the order of the strip (opening, straight part, closing), hence type3
    // before type2; -1 leaves a part out. Definition 0 is by lengths, 1 by start and end; anchor 0
    // is a station, 1 a point.
    struct Case {
        const char* name;
        int type1, type3, type2, definition, anchor;
        const char* expected;  // one character per control: 1 enabled
    };
    // For "straight with opening, by lengths", 101111100 read along kIds enables 176, 160, 121,
    // 197, 205 and 120 and greys 190, 199 and 171. "To the end" is enabled here only with a
    // straight part, no closing and a definition by lengths.
    const Case cases[] = {
        {"no part at all", -1, -1, -1, 0, 0, "000000000"},
        {"arc pair opening, straight, no closing", 2, 0, -1, 0, 0, "000011100"},
        {"parabolas and an arc pair closing", 0, 0, 2, 0, 0, "101010100"},
        {"arc pair closing without straight", -1, -1, 2, 1, 0, "000000100"},
        {"opening and closing, no straight", 0, -1, 1, 1, 0, "111000100"},
        {"opening only, by lengths", 1, -1, -1, 0, 0, "101100100"},
        {"closing arcs only, by start and end, station", -1, -1, 3, 1, 0, "000100010"},
        {"opening only, by start and end, point", 0, -1, -1, 1, 1, "001100001"},
        {"straight with opening, by lengths", 0, 0, -1, 0, 0, "101111100"},
        {"straight with both, by lengths", 3, 0, 0, 0, 0, "111110100"},
        {"straight with both, by start and end, point", 0, 0, 0, 1, 1, "111100001"},
        {"straight only, by start and end, station", -1, 0, -1, 1, 0, "000100010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twidening record;
        record.type1 = c.type1;
        record.type2 = c.type2;
        record.type3 = c.type3;
        record.definition = c.definition;
        record.anchor = c.anchor;
        CWideningDlg dialog(record, settings, false);
        std::string seen;
        int picture = -1;
        Show(dialog, [&](DialogUser& u, CWideningDlg& d) {
            for (int id : kIds)
                seen += u.Enabled(id) ? '1' : '0';
            picture = d.pictureIndex;
        });
        EXPECT_EQ(seen, c.expected);
        // Tens for the opening, 5 for a straight part, units for the closing: types 0, 0, 2 in
        // table order give 10 + 5 + 3 = 18.
        EXPECT_EQ(picture, 10 * (c.type1 + 1) + (c.type3 >= 0 ? 5 : 0) + (c.type2 + 1));
    }
}

TEST_F(WideningDialog, FiftyPicturesByIndex)
{
    // Five openings, two states of the straight part and five closings make 50 combinations. Fifty
    // different indices from 0 to 49 leave no gap and no double.
    std::set<int> indices;
    for (int a = -1; a <= 3; ++a)
        for (int s = 0; s <= 1; ++s)
            for (int c = -1; c <= 3; ++c) {
                const int index = CWideningDlg::PictureIndex(a, s == 1, c);
                CString expected;
                // The name spells the parts as digits, opening and closing shifted by one so that
                // a missing part is 0: opening 2, straight part, no closing is IDB_310, at index
                // 30 + 5 + 0 = 35.
                expected.Format(L"IDB_%d%d%d", a + 1, s, c + 1);
                EXPECT_EQ(CWideningDlg::PictureName(index), expected);
                CBitmap bitmap;
                ASSERT_TRUE(bitmap.LoadBitmap(expected)) << static_cast<const wchar_t*>(expected);
                BITMAP info = {};
                bitmap.GetBitmap(&info);
                EXPECT_EQ(info.bmWidth, 647);
                EXPECT_EQ(info.bmHeight, 55);
                indices.insert(index);
            }
    EXPECT_EQ(indices.size(), 50u);
    EXPECT_EQ(*indices.begin(), 0);
    EXPECT_EQ(*indices.rbegin(), 49);
}

TEST_F(WideningDialog, LengthsFollowTheSpeedUntilTyped)
{
    twidening record;
    record.type2 = 2;
    CWideningDlg dialog(record, settings, false);
    Show(dialog, [](DialogUser& u, CWideningDlg& d) {
        EXPECT_EQ(u.Text(176), L"130.0") << "130 times the root of 3 / 3";
        EXPECT_EQ(u.Text(160), L"130.0");
        u.Set(176, L"77");
        u.Set(168, L"5");  // leaves the opening length
        EXPECT_EQ(u.Text(176), L"77.0");
        // Bit 2 of definition records that lengths were typed by hand; bit 1 chooses start and
        // end. While bit 2 is set the typed length is kept.
        EXPECT_TRUE(d.record.definition & 2);
        const CString closing = u.Text(190);
        // A new speed clears the bit and computes the opening length again: 100 * root(3 / 3) =
        // 100, in place of the typed 77.
        u.Set(160, L"100");
        EXPECT_FALSE(d.record.definition & 2);
        EXPECT_EQ(u.Text(176), L"100.0");
        EXPECT_EQ(u.Text(190), closing) << "an arc pair has no parabola length";
        // The width goes in under the root: 100 * root(12 / 3) = 200.
        u.Set(159, L"12");
        EXPECT_EQ(u.Text(176), L"200.0") << "a width change acts as a speed change";
    });
}

TEST_F(WideningDialog, StoredValuesAsShown)
{
    twidening record;
    record.offset = 3.0;
    record.side = 0;
    // Not the exact end value: the dialog takes 5e14 as "to the end" too, ticks 205, greys the
    // length field 197 and sets the record to 1e15, as checked below.
    record.midLength = 5e14;
    record.type2 = -1;  // "To the end" needs an open end
    record.station0 = 12.5;
    record.station1 = 7.25;
    record.p0 = AcGePoint3d(3.25, -1.5, 0);
    // With bit 2 set the 12.5 in length1 counts as typed; without it the field would show the
    // length that follows from the speed.
    record.definition = 2;
    record.length1 = 12.5;
    CWideningDlg dialog(record, settings, false);
    Show(dialog, [](DialogUser& u, CWideningDlg& d) {
        EXPECT_EQ(u.Text(159), L"3.0");
        EXPECT_EQ(u.Text(168), L"12.5");
        EXPECT_EQ(u.Text(199), L"7.25");
        EXPECT_EQ(u.Text(169), L"3.25");
        EXPECT_EQ(u.Text(170), L"-1.5");
        EXPECT_EQ(u.Text(176), L"12.5") << "lengths typed by hand are kept";
        EXPECT_EQ(static_cast<CComboBox*>(u.Item(158))->GetCurSel(), 1) << "side 0 is the second item";
        EXPECT_TRUE(u.Checked(205));
        EXPECT_EQ(d.record.midLength, 1e15);
        EXPECT_FALSE(u.Enabled(197));
    });
}

TEST_F(WideningDialog, OkChecksAndHelp)
{
    const AcDbObjectId base = Straight(300.0);
    struct Case {
        const char* name;
        bool editing;
        bool withBase;
        std::function<void(DialogUser&)> act;
        std::vector<unsigned> messages;
        bool closed;
    };
    // Item 1 of list 102 is the alignment, so the rows about its name choose it first. "Achse 1"
    // is the object's own name, accepted while editing; an empty name gets the same message as one
    // used on another site.
    const Case cases[] = {
        {"no base", false, false, [](DialogUser&) {}, {42045}, false},
        {"layer name refused", false, true, [](DialogUser& u) { u.Set(118, L"a<b"); }, {42062}, false},
        {"alignment name of another site", false, true,
         [](DialogUser& u) {
             u.SelectIndex(102, 1);
             u.Set(107, L"Achse 2");
         },
         {42061}, false},
        {"empty alignment name", false, true, [](DialogUser& u) { u.SelectIndex(102, 1); }, {42061}, false},
        {"own name while editing", true, true,
         [](DialogUser& u) {
             u.SelectIndex(102, 1);
             u.Set(107, L"Achse 1");
         },
         {}, true},
        {"a new name", false, true,
         [](DialogUser& u) {
             u.SelectIndex(102, 1);
             u.Set(107, L"Verbreiterung");
         },
         {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver().Reset();
        settings.objectName = L"Achse 1";
        CWideningDlg dialog(twidening(), settings, c.editing);
        if (c.withBase)
            dialog.baseId = base;
        // A message box opens inside the click on OK and waits for its answer, so one answer per
        // expected message is queued before the dialog starts.
        for (size_t i = 0; i < c.messages.size(); ++i)
            Driver().QueueMessage(IDOK);
        bool closed = false;
        Show(dialog, [&](DialogUser& u, CWideningDlg&) {
            c.act(u);
            u.Click(1);
            // Read before Help is pressed or Show cancels, so it tells whether OK itself closed
            // the dialog.
            closed = !u.IsOpen();
            if (!closed)
                u.Click(103);
        });
        std::vector<std::wstring> expected;
        for (unsigned id : c.messages)
            expected.push_back(W(101, id));
        EXPECT_EQ(MessageTexts(), expected);
        EXPECT_EQ(closed, c.closed);
        if (closed) {
            EXPECT_EQ(dialog.exitCode, 1);
        }
    }
    const auto help = vantor::win::HtmlHelpCalls();
    // Help is pressed only in rows where OK was refused, four of the six, and the calls are
    // gathered over all rows.
    ASSERT_EQ(help.size(), 4u);
    EXPECT_EQ(help[0].topic, L"/project-resources/C3D_017_001.html");
    // Only the last 18 characters, the length of the file name, are compared, so the folder may be
    // any.
    EXPECT_EQ(help[0].file.substr(help[0].file.size() - 18), L"AutoCAD Vantor.chm");
}

// A number the field cannot take is refused when the field is left, as the
// island pages do: a message, and the old value shown again and kept.
TEST_F(WideningDialog, OutOfRangeNumbersAreRefused)
{
    const AcDbObjectId base = Straight(300.0);
    struct Case {
        int field;
        const wchar_t* typed;
        const wchar_t* name;  // as the refusal names the field
        unsigned int reason;
    };
    // 1e400 is beyond the range of a double and 1e-320 below its normal range, while 20000 and
    // 1e12 are ordinary numbers that exceed what the field allows. The start station reports
    // 42083, the speed 42084, the others 42064.
    const Case cases[] = {
        {160, L"1e400", L"Speed", 42084},  {178, L"1e400", L"R1", 42064},
        {159, L"1e400", L"Offset", 42064}, {159, L"20000", L"Offset", 42064},
        {159, L"1e-320", L"Offset", 42064},
        {197, L"-1e300", L"Straight part length", 42064}, {168, L"1e400", L"Start station", 42083},
        {168, L"1e12", L"Start station", 42083}, {168, L"abc", L"Start station", 42083},
        {168, L"", L"Start station", 42083}, {168, L"0+1000", L"Start station", 42083},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << std::string(c.typed, c.typed + std::wcslen(c.typed)));
        Driver().Reset();
        twidening record;
        // An arc pair opening with a radius of 40 gives the R1 row a usable old value to fall back
        // to.
        record.type1 = 2;
        record.r1 = 40.0;
        CWideningDlg dialog(record, settings, false);
        dialog.baseId = base;
        Driver().QueueMessage(IDOK);
        bool closed = false;
        Show(dialog, [&](DialogUser& u, CWideningDlg& d) {
            const std::wstring before = u.Text(c.field).GetString();
            u.Set(c.field, c.typed);
            // Leaving a field needs another to go to: 168, or 159 when 168 is the one tested.
            // Writing back its own text moves on without changing a value.
            const int other = c.field == 168 ? 159 : 168;
            u.Set(other, u.Text(other).GetString());  // leaves the field
            EXPECT_EQ(std::wstring(u.Text(c.field).GetString()), before);
            // The record is checked as well as the screen: an infinity from 1e400 would fail here
            // even with the old text restored.
            for (double value : {d.record.speed, d.record.offset, d.record.length1, d.record.r1, d.record.station0,
                                 d.record.p0.x})
                EXPECT_TRUE(std::isfinite(value) && std::fabs(value) < 1e9) << value;
            u.Click(1);
            closed = !u.IsOpen();
        });
        // Exactly one message, built from field name, typed text and reason; a second refusal on
        // OK would make the lists differ.
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{std::wstring(c.name) + L" \"" + c.typed + L"\": " +
                                                            W(101, c.reason)});
        EXPECT_TRUE(closed) << "the old values build the strip";
        EXPECT_GT(dialog.record.offset, 0.0);
    }
}

// The stored kind together with editing decides, not the current choice: 104, 110 and 115 are
// locked for an existing alignment, even after a detour through polyline, but open for a polyline
// that is being turned into an alignment.
TEST_F(WideningDialog, OutputRows)
{
    struct Case {
        const char* name;
        bool editing;
        int drawAs;
        int choose;  // draw-as item chosen in the dialog, -1 none
        bool sitesEnabled;
    };
    const Case cases[] = {
        {"editing an alignment", true, 1, -1, false},
        {"editing an alignment, back from polyline", true, 1, 0, false},
        {"editing a polyline switched to alignment", true, 0, 1, true},
        {"a new alignment", false, 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.drawAs = c.drawAs;
        settings.siteName = L"Nord";
        CWideningDlg dialog(twidening(), settings, c.editing);
        Show(dialog, [&](DialogUser& u, CWideningDlg&) {
            // Item 0 hides the site list; coming back to item 1 must show it again in the same
            // locked state.
            if (c.choose == 0) {
                u.SelectIndex(102, 0);
                EXPECT_FALSE(u.Visible(104));
                u.SelectIndex(102, 1);
            } else if (c.choose == 1) {
                u.SelectIndex(102, 1);
            }
            EXPECT_TRUE(u.Visible(104));
            EXPECT_EQ(u.Enabled(104), c.sitesEnabled);
            EXPECT_EQ(u.Enabled(110), c.sitesEnabled);
            EXPECT_EQ(u.Enabled(115), c.sitesEnabled);
            EXPECT_TRUE(u.Enabled(107));
            EXPECT_EQ(u.Text(104), L"Nord");
            EXPECT_EQ(static_cast<CComboBox*>(u.Item(104))->GetCount(), 2);
        });
    }
    // Without the civil layer there is no alignment item.
    g_wideningCivilAvailable = 0;
    // Item 0, since the drawAs 1 left by the last row would point to an item the list no longer
    // has.
    settings.drawAs = 0;
    CWideningDlg dialog(twidening(), settings, false);
    Show(dialog, [](DialogUser& u, CWideningDlg&) {
        EXPECT_EQ(static_cast<CComboBox*>(u.Item(102))->GetCount(), 1);
        EXPECT_FALSE(u.Visible(104));
        EXPECT_TRUE(u.Visible(118));
    });
}

}  // namespace

namespace {

// No control is touched before OK, so kind, name and style must come through the dialog from the
// settings unchanged; the object name returns as featureLineName.
TEST_F(WideningDialog, FeatureLineKeepsItsKind)
{
    settings.drawAs = 2;
    settings.objectName = L"Rand 1";
    settings.featureLineStyle = L"Kante";
    CWideningDlg dialog(twidening(), settings, true);
    dialog.baseId = Straight(300.0);
    Driver().QueueDialog(102, [](DialogUser& u) { u.Click(1); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.drawAs, 2);
    EXPECT_EQ(dialog.featureLineName, L"Rand 1");
    EXPECT_EQ(dialog.featureLineStyle, L"Kante");
}

}  // namespace

namespace {

TEST_F(WideningDialog, HelpTopicsForNewAndEdit)
{
    for (bool editing : {false, true}) {
        CWideningDlg dialog(twidening(), settings, editing);
        Show(dialog, [](DialogUser& u, CWideningDlg&) { u.Click(103); });
    }
    const auto help = vantor::win::HtmlHelpCalls();
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].topic, L"/project-resources/C3D_017_001.html");
    EXPECT_EQ(help[1].topic, L"/project-resources/C3D_017_002.html");
}

// The five pick buttons are themed image buttons.
TEST_F(WideningDialog, PickButtonsPaintThemed)
{
    // The switch outlives the dialog, so it is turned off again below; the checks in between use
    // EXPECT, which does not return early, so that line is reached.
    UseThemedButtons(true);
    twidening record;
    CWideningDlg dialog(record, settings, false);
    Show(dialog, [](DialogUser& u, CWideningDlg&) {
        for (int id : {181, 182, 183, 184, 200})
            EXPECT_TRUE(PaintsThemed(u, id));
    });
    UseThemedButtons(false);
}

}  // namespace
