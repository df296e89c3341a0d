/*
 * Writes an island whose outline is a constant triangle, whatever curves were picked. The settings
 * of the page for the type go into the shared island record, and the outline writer makes the main
 * element from that record. Only when this succeeds does the page receive the layer and handle,
 * its extended data get written and its curves get their notifiers. The result is 0, or 2 after a
 * reported failure.
 */
#include "fixed_outline_build.h"

#include "acad/acutads.h"
#include "island_drawing.h"
#include "island_outline.h"
#include "island_reactors.h"
#include "island_record.h"
#include "islands_msg.h"
#include "win/ui.h"

namespace {

void CopyOutlineSettings(const IslandPageSettings& page, tisland& record)
{
    // An empty layer field falls back to a message text as the layer name.
    record.layer = page.layer.IsEmpty() ? GetIslandMsg(45025) : page.layer;
    record.drawAs = page.drawAs;
    record.site = page.site;
    record.nameMainElement = page.nameMainElement;
    record.style = page.style;
    record.featureLineStyle = page.style;
    record.labelStyle = page.labelStyle;
}

void ReportFailure(int create)
{
    // Only create 1 interrupts with a message box; other values report on the command line.
    if (create == 1)
        AfxMessageBox(GetIslandMsg(45028), MB_OK);
    else
        acutPrintf(L"\n%ls\n", static_cast<const wchar_t*>(GetIslandMsg(45028)));
}

template <class Page>
void Finish(Page& page, AcDbObjectId id)
{
    // The layer is read back from the record, so a page with an empty field takes over the
    // fallback name before its data is written.
    page.layer = IslandRecord().layer;
    page.handles = GetHandleString(id);
    page.WriteIslandXdata(id);
}

}  // namespace

int BuildFixedOutlineIsland(CPropertySheetIslands& sheet, int type, int create, const AcDbHandle& main)
{
    IslandPageSettings* settings = &sheet.m_page1;
    if (type == 1)
        settings = &sheet.m_page2;
    else if (type == 2)
        settings = &sheet.m_page3;
    else if (type == 3)
        settings = &sheet.m_page4;
    tisland& record = IslandRecord();
    CopyOutlineSettings(*settings, record);

    AcGePoint3dArray outline;
    outline.append(AcGePoint3d(0.0, 0.0, 0.0));
    outline.append(AcGePoint3d(4.0, 0.0, 0.0));
    outline.append(AcGePoint3d(2.0, 3.0, 0.0));
    // The first point is repeated to close the outline.
    outline.append(AcGePoint3d(0.0, 0.0, 0.0));
    const CString old = main.isNull() ? CString() : HandleToString(main);
    AcDbObjectId id;
    // Null tells the writer that there is no earlier main element; otherwise the pointer refers to
    // old, which outlives the call.
    if (WriteIslandOutline(id, outline, record, old.IsEmpty() ? nullptr : static_cast<const wchar_t*>(old)) ==
        nullptr) {
        ReportFailure(create);
        return 2;
    }
    switch (type) {
    case 0:
    case 1: {
        CPropertyPage1& page = type == 0 ? sheet.m_page1 : static_cast<CPropertyPage1&>(sheet.m_page2);
        if (type == 0)
            Finish(sheet.m_page1, id);
        else
            Finish(sheet.m_page2, id);
        // A null handle stands for a curve that was not picked.
        for (const AcDbHandle& curve : {page.handleA, page.handleB, page.handleC, page.handleD})
            if (!curve.isNull())
                AttachIslandNotifierByHandle1(curve);
        break;
    }
    case 2:
        Finish(sheet.m_page3, id);
        for (const AcDbHandle& curve : {sheet.m_page3.handleT, sheet.m_page3.handleAL, sheet.m_page3.handleB,
                                        sheet.m_page3.handleBR, sheet.m_page3.handleAR})
            if (!curve.isNull())
                AttachIslandNotifierByHandle3(curve);
        break;
    default:
        Finish(sheet.m_page4, id);
        for (const AcDbHandle& curve : {sheet.m_page4.handleA, sheet.m_page4.handleB})
            if (!curve.isNull())
                AttachIslandNotifierByHandle4(curve);
        break;
    }
    return 0;
}
