// The extended data of a new main element, one writer per island type, keys
// in the order every stored island has them.

#include "KeluaXdata.h"
#include "island_pages.h"
#include "island_record.h"
#include "islands_msg.h"

namespace ik = island_key;

namespace {

// The site list's entry for "no site" is stored as the empty text.
CString StoredSite(const CString& site)
{
    // The match is exact and case-sensitive against the current text of message 45096: that text
    // is stored as an empty string, any other site unchanged.
    return site == GetIslandMsg(45096) ? CString() : site;
}

// Each writer calls this first, so tag, type and handle lead the data. The type counts from zero:
// page 1 passes 0, page 4 passes 3. The handle is that of the very element carrying the data.
void WriteHead(KeluaXdata& xdata, int type, AcDbObjectId main)
{
    xdata.SetValue(ik::kTag, 1);
    xdata.SetValue(ik::kType, type);
    xdata.SetValue(ik::kMainElement, main.handle());
}

// Shared by all four types, so a key added or moved here shifts the stored order for each of them.
// Types 1 and 2 come here through WriteType1Keys, types 3 and 4 directly.
void WriteOutlineSettings(KeluaXdata& xdata, const IslandPageSettings& page)
{
    xdata.SetValue(ik::kDrawHatch1, page.drawHatch1);
    xdata.SetValue(ik::kHatch1Type, page.hatch1Type);
    xdata.SetValue(ik::kDrawAs, page.drawAs);
    xdata.SetValue(ik::kName, page.nameMainElement);
    xdata.SetValue(ik::kSite, StoredSite(page.site));
    xdata.SetValue(ik::kStyle, page.style);
    xdata.SetValue(ik::kLabelStyle, page.labelStyle);
    xdata.SetValue(ik::kLayer, page.layer);
    xdata.SetValue(ik::kDrawConstructElem, page.drawConstructElem);
    xdata.SetValue(ik::kDrawCharPoints, page.drawCharPoints);
}

// Serves types 1 and 2: CPropertyPage2 passes itself as a CPropertyPage1, so only members of that
// page can be read here.
void WriteType1Keys(KeluaXdata& xdata, const CPropertyPage1& page)
{
    xdata.SetValue(ik::kHandleA, page.handleA);
    xdata.SetValue(ik::kHandleB, page.handleB);
    xdata.SetValue(ik::kHandleC, page.handleC);
    xdata.SetValue(ik::kHandleD, page.handleD);
    xdata.SetValue(ik::kHandles, page.handles);
    xdata.SetValue(ik::kDirectionA, page.directionA);
    xdata.SetValue(ik::kRc, page.rc);
    xdata.SetValue(ik::kRd, page.rd);
    xdata.SetValue(ik::kRa, page.ra);
    WriteOutlineSettings(xdata, page);
}

}  // namespace

void CPropertyPage1::WriteIslandXdata(AcDbObjectId main)
{
    KeluaXdata xdata(main, AcDb::kForWrite);
    // On failure nothing is written, and the void return leaves the caller untold.
    if (!xdata.IsValid())
        return;
    WriteHead(xdata, 0, main);
    WriteType1Keys(xdata, *this);
}

void CPropertyPage2::WriteIslandXdata(AcDbObjectId main)
{
    KeluaXdata xdata(main, AcDb::kForWrite);
    if (!xdata.IsValid())
        return;
    WriteHead(xdata, 1, main);
    WriteType1Keys(xdata, *this);
    // Type 2's own keys follow the outline settings, so up to here its keys and their order are
    // those of type 1.
    xdata.SetValue(ik::kRoadWidth, roadWidth);
    xdata.SetValue(ik::kRr, rr);
    xdata.SetValue(ik::kDrawHatch2, drawHatch2);
    xdata.SetValue(ik::kHatch2Type, hatch2Type);
}

void CPropertyPage3::WriteIslandXdata(AcDbObjectId main)
{
    KeluaXdata xdata(main, AcDb::kForWrite);
    if (!xdata.IsValid())
        return;
    WriteHead(xdata, 2, main);
    // Type 3 lists its own handles instead of using WriteType1Keys, yet kHandleB and kHandles are
    // keys the other types write too.
    xdata.SetValue(ik::kHandleT, handleT);
    xdata.SetValue(ik::kHandleAL, handleAL);
    xdata.SetValue(ik::kHandleB, handleB);
    xdata.SetValue(ik::kHandleBR, handleBR);
    xdata.SetValue(ik::kHandleAR, handleAR);
    xdata.SetValue(ik::kHandles, handles);
    xdata.SetValue(ik::kDirectionAL, directionAL);
    xdata.SetValue(ik::kWithRightEdgeRO, withRightEdgeRO);
    xdata.SetValue(ik::kTypeOfReference, typeOfReference);
    xdata.SetValue(ik::kRoadWidthExit, roadWidthExit);
    xdata.SetValue(ik::kRoadWidthEntryLeftOut, roadWidthEntryLeftOut);
    xdata.SetValue(ik::kRoadWidthEntryRightOut, roadWidthEntryRightOut);
    xdata.SetValue(ik::kRadiusRA, radiusRA);
    xdata.SetValue(ik::kOffset, offset);
    xdata.SetValue(ik::kLengthOfTransition, lengthOfTransition);
    WriteOutlineSettings(xdata, *this);
    // The one key of type 3 that comes after the outline settings; moving it up would change the
    // stored order.
    xdata.SetValue(ik::kDrawRightEdgeRO, drawRightEdgeRO);
}

void CPropertyPage4::WriteIslandXdata(AcDbObjectId main)
{
    KeluaXdata xdata(main, AcDb::kForWrite);
    if (!xdata.IsValid())
        return;
    WriteHead(xdata, 3, main);
    xdata.SetValue(ik::kHandleA, handleA);
    xdata.SetValue(ik::kHandleB, handleB);
    xdata.SetValue(ik::kHandles, handles);
    xdata.SetValue(ik::kLengthM, lengthM);
    xdata.SetValue(ik::kOffsetM1, offsetM1);
    xdata.SetValue(ik::kOffsetM2, offsetM2);
    xdata.SetValue(ik::kLengthN, lengthN);
    xdata.SetValue(ik::kOffsetN1, offsetN1);
    xdata.SetValue(ik::kOffsetN2, offsetN2);
    xdata.SetValue(ik::kRadiusRounding, radiusRounding);
    xdata.SetValue(ik::kRadiusSide, radiusTriangularIslandSide);
    xdata.SetValue(ik::kChainageFlowAX, chainageFlowAX);
    xdata.SetValue(ik::kChainageFlowBX, chainageFlowBX);
    xdata.SetValue(ik::kOrientation, triangularIslandOrientation);
    // Type 4 ends with the shared block, where types 2 and 3 still add keys.
    WriteOutlineSettings(xdata, *this);
}
