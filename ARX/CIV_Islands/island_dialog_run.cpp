/*
 * Runs the island dialog from its opening to the build. RunIslandDialog takes its steps from one
 * replaceable table, loads the stored record into the pages when an existing island is edited or
 * rebuilt, then shows the dialog again after a pick until an exit code ends the loop. A pick
 * button ends the modal showing with its own code, and the picked curve is stored in the pages.
 * The values last because the same dialog and sheet serve all showings of one run.
 */
#include <memory>

#include "dialog_islands.h"
#include "island_builds.h"
#include "island_dialog.h"
#include "island_outline.h"
#include "island_record.h"
#include "islands_frame.h"
#include "islands_msg.h"

namespace {

IslandSteps DefaultSteps()
{
    IslandSteps steps;
    steps.makeDialog = [](int islandType, CWnd* parent) -> std::unique_ptr<IslandDialog> {
        return std::make_unique<CDialogIslands>(parent, islandType);
    };
    steps.pickCurve = [](CPropertySheetIslands& sheet, int page, int code) {
        switch (page) {
        case 0: sheet.m_page1.PickCurve(code); break;
        case 1: sheet.m_page2.PickCurve(code); break;
        case 2: sheet.m_page3.PickCurve(code); break;
        case 3: sheet.m_page4.PickCurve(code); break;
        default: break;
        }
    };
    steps.orientIsland1Axes = [](CPropertyPage1& page) { OrientIsland1Axes(page); };
    steps.orientIsland2Axes = [](CPropertyPage2& page) { OrientIsland2Axes(page); };
    steps.build = BuildIslandOfType;
    return steps;
}

bool IsPageOneAxisPick(int code) { return code == 208 || code == 209; }
bool IsPageTwoAxisPick(int code) { return code == 241 || code == 242; }

// The page of a pick button's code, -1 for any other code.
int PageOfPick(int code)
{
    switch (code) {
    case 208: case 209: case 210: case 225: return 0;
    case 241: case 242: case 243: case 244: return 1;
    case 301: case 302: case 303: case 304: case 305: return 2;
    case 368: case 369: return 3;
    default: return -1;
    }
}

}  // namespace

IslandSteps& IslandStepTable()
{
    // Built at the first call and shared by all callers, so a replaced step stays replaced until
    // ResetIslandSteps assigns the defaults again.
    static IslandSteps steps = DefaultSteps();
    return steps;
}

void ResetIslandSteps() { IslandStepTable() = DefaultSteps(); }

int RunIslandDialog(int islandType, int mode, AcDbHandle mainElement)
{
    SetIslandPagesEnabled(mode, islandType);
    IslandSteps& steps = IslandStepTable();
    IslandsResourceScope resources;
    std::unique_ptr<IslandDialog> dialog = steps.makeDialog(islandType, IslandsMainWindow());
    if (!dialog)
        return -1;
    CPropertySheetIslands& sheet = dialog->Sheet();
    if (mode == 1 || mode == 2) {
        LoadRecordIntoPages(IslandRecord(), sheet);
        // Both pages are filled from the same record, so both are oriented, whichever of the two
        // types was asked for.
        if (islandType == 0 || islandType == 1) {
            steps.orientIsland1Axes(sheet.m_page1);
            steps.orientIsland2Axes(sheet.m_page2);
        }
    }
    // Here the dialog is just the holder of the sheet and its pages: DoModal is not called.
    if (mode == 2)
        return steps.build(sheet, islandType, 0, mainElement);

    for (;;) {
        const INT_PTR code = dialog->DoModal();
        switch (code) {
        case IDOK:
            // The page shown at OK decides the type that is built, so it can differ from
            // islandType. Mode 0 passes create 1, mode 1 passes 0.
            return steps.build(sheet, sheet.CurrentPage(), mode == 0 ? 1 : 0, mainElement);
        case IDCANCEL:
            return -1;
        case 3:
            return -2;
        case -1:
            // A dialog that cannot be created would fail again each time.
            return -1;
        default:
            break;
        }
        const int page = PageOfPick(static_cast<int>(code));
        if (page < 0)
            continue;
        steps.pickCurve(sheet, page, static_cast<int>(code));
        // Orientation needs both axes, so after the first of the two picks it waits for the other.
        // The page's other picks do not repeat it.
        if (page == 0 && IsPageOneAxisPick(static_cast<int>(code)) && sheet.m_page1.curveA && sheet.m_page1.curveB)
            steps.orientIsland1Axes(sheet.m_page1);
        if (page == 1 && IsPageTwoAxisPick(static_cast<int>(code)) && sheet.m_page2.curveA && sheet.m_page2.curveB)
            steps.orientIsland2Axes(sheet.m_page2);
    }
}
