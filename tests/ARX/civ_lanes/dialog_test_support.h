/*
 * Gives dialog tests a fresh session and a ready set of constructor arguments for the lane dialog.
 * The fixture resets the process-wide state before and after each test: host session, dialog
 * driver, clipboard and decimal sign. A test changes the fields of the inputs as it needs, calls
 * Make, and then drives the dialog through the shared driver, whose complaints the fixture
 * collects as one text. The site tree and the parallel lane arrays belong to the inputs object,
 * which must therefore outlive the dialog made from it.
 */
#pragma once
// The lanes dialogs in tests: the plug-in's resources current, the dialog
// driver and clipboard emptied, a lane dialog built from plain inputs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acad/hostsession.h"
#include "lane_dlg.h"
#include "lanes_resources.h"
#include "lanes_test_support.h"
#include "win/clipboard.h"

namespace lanes_test {

// This is the one driver of the process, so answers or problems left in it would reach the next
// test unless it is reset.
inline vantor::win::ui::DialogDriver& Driver()
{
    return vantor::win::ui::DialogDriver::Instance();
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::win::ui::ResetResources();
        Driver().Reset();
        // The handle is set after the resource reset, so that the reset cannot undo it.
        AfxSetResourceHandle(LanesResourceHandle());
        // A fixed decimal point makes number texts independent of the machine's locale. TearDown
        // sets it again, because a test may have switched to a comma.
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
    }
    void TearDown() override
    {
        Driver().Reset();
        vantor::win::ResetClipboard();
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
        vantor::host::resetSession();
    }
    // Joins the driver's problems one to a line. An empty string means there were none, and a
    // failed comparison prints them all.
    static std::string Problems()
    {
        std::string all;
        for (const std::string& p : Driver().Problems())
            all += p + "\n";
        return all;
    }
};

struct LaneSpecNamed {
    const wchar_t* name;
    double width;
    int flag;
};

// Four parallel arrays of one side, numbered outward from sign.
inline void FillSide(CStringArray* side, std::initializer_list<LaneSpecNamed> lanes, int sign)
{
    // The number starts at sign and moves by sign, so the left side (-1) gets -1, -2, -3 and the
    // right side (1) gets 1, 2, 3. Zero is never used. Each pass adds one text to all four arrays,
    // which keeps their indices aligned.
    int number = sign;
    for (const LaneSpecNamed& lane : lanes) {
        CString text;
        text.Format(L"%d", number);
        side[kLaneNumber].Add(text);
        side[kLaneName].Add(lane.name);
        // Widths are stored as text with six decimals, so 3.5 becomes "3.500000".
        text.Format(L"%f", lane.width);
        side[kLaneWidth].Add(text);
        text.Format(L"%d", lane.flag);
        side[kLaneFlag].Add(text);
        number += sign;
    }
}

// A site tree that deletes its records.
class Sites {
public:
    Sites() = default;
    ~Sites()
    {
        // The arrays hold plain pointers and delete nothing themselves. The alignments go first,
        // since they are reached through their site.
        for (int i = 0; i < m_sites.GetSize(); ++i) {
            tsite* site = m_sites.GetAt(i);
            for (int a = 0; a < site->alignments.GetSize(); ++a)
                delete site->alignments.GetAt(a);
            delete site;
        }
    }
    // A copy would hold the same pointers, and both destructors would delete the same records.
    Sites(const Sites&) = delete;
    Sites& operator=(const Sites&) = delete;

    void Add(const wchar_t* name, std::initializer_list<const wchar_t*> alignments)
    {
        auto* site = new tsite;
        site->name = name;
        for (const wchar_t* alignment : alignments) {
            auto* record = new talignment;
            record->name = alignment;
            site->alignments.Add(record);
        }
        m_sites.Add(site);
    }
    // Points into this object, so it is valid only as long as the object lives.
    const SiteArray* get() const { return &m_sites; }

private:
    SiteArray m_sites;
};

// Everything the lane run hands the lane dialog, with plain defaults: one
// lane a side, a curve of radius 50 between two straights, German rules.
struct LaneDialogInputs {
    LaneDialogInputs() : elements({Line(100), Arc(-50, 60), Line(100)})
    {
        // The site with the empty name comes first and holds the alignment that belongs to no
        // site.
        sites.Add(L"", {L"Achse 0"});
        sites.Add(L"Nord", {L"Achse 1", L"Achse 2"});
        FillSide(left, {{L"L1", 3.5, 1}}, -1);
        FillSide(right, {{L"R1", 3.5, 1}}, 1);
        for (const wchar_t* layer : {L"0", L"Fahrbahn", L"Schraffur"})
            layers.Add(layer);
        styles.Add(L"Standard");
        styles.Add(L"Basic");
        labelStyles.Add(L"Standard");
    }

    // Hands over pointers to the members as they stand at the call. Change the fields first, and
    // keep this object alive until the dialog is gone.
    std::unique_ptr<laneDlg> Make()
    {
        return std::make_unique<laneDlg>(
            siteName, alignmentName, laneAlignmentBase, sites.get(), elements.get(),
            widenings.get(), left, right, &layers, laneLayer, laneLayer, &styles, &labelStyles,
            style, labelStyle, computed, drawWidenings, vehicleCode, transitionLength,
            designSpeed, startStation, direction, lanesAsAlignments, hatchLanes, hatchColor,
            hatchLayer);
    }

    Sites sites;
    Alignment elements;
    Widenings widenings;
    CStringArray left[4];
    CStringArray right[4];
    CStringArray layers;
    CStringArray styles;
    CStringArray labelStyles;
    CString siteName = L"Nord";
    CString alignmentName = L"Achse 1";
    CString laneAlignmentBase;
    CString laneLayer = L"Fahrbahn";
    CString style = L"Standard";
    CString labelStyle = L"Standard";
    bool computed = true;
    bool drawWidenings = true;
    int vehicleCode = 1;
    double transitionLength = -1.0;
    double designSpeed = 80.0;
    double startStation = 1000.0;
    double direction = 1.0;
    bool lanesAsAlignments = false;
    bool hatchLanes = true;
    int hatchColor = 9;
    CString hatchLayer = L"Schraffur";
};

// Sends a control's click as its notification, as for buttons no user can
// reach (hidden ones).
inline void SendClick(vantor::win::ui::DialogUser& user, int id)
{
    // The message goes straight to the dialog window, past the driver's own way of clicking. The
    // control must still exist, because its window handle is read for the message.
    user.Window().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                              reinterpret_cast<LPARAM>(user.Window().GetDlgItem(id)->m_hWnd));
}

}  // namespace lanes_test
