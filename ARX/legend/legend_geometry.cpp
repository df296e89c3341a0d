/*
 * Turns symbol extents and text sizes into the place of each legend row and the size of the frame.
 * The small functions give the figures a LegendRowInput holds, and MeasureLegend stacks the rows
 * from them. Texts are measured on a temporary object that joins no drawing.
 */
#include "legend_geometry.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "acad/dbmtext.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"

AcDbExtents BlockExtents(AcDbObjectId blockId)
{
    AcDbExtents extents;
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return AcDbExtents(AcGePoint3d(), AcGePoint3d());
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            AcDbExtents own;
            if (entity->getGeomExtents(own) == Acad::eOk)
                extents.addExt(own);
            entity->close();
        }
        delete it;
    }
    block->close();
    // Without a measurable entity the box is still in its empty state, whose corners are no usable
    // coordinates; a point at the origin stands in.
    if (extents.isEmpty())
        return AcDbExtents(AcGePoint3d(), AcGePoint3d());
    return extents;
}

double LeadingNumber(const wchar_t* text)
{
    if (text == nullptr)
        return 0.0;
    wchar_t* end = nullptr;
    const double value = std::wcstod(text, &end);
    // "nan" or "inf" would place the rows nowhere.
    return end == text || !std::isfinite(value) ? 0.0 : value;
}

AcGeVector2d MeasuredTextSize(const CString& text, AcDbObjectId style, double height)
{
    AcDbMText measure;
    measure.setTextStyle(style);
    measure.setTextHeight(height);
    measure.setAttachment(AcDbMText::kMiddleLeft);
    measure.setContents(text);
    AcDbExtents extents;
    if (measure.getGeomExtents(extents) != Acad::eOk || extents.isEmpty())
        return AcGeVector2d(0.0, 0.0);
    return AcGeVector2d(extents.maxPoint().x - extents.minPoint().x, extents.maxPoint().y - extents.minPoint().y);
}

double DescriptionRoom(double measuredHeight, double textHeight)
{
    return measuredHeight + 0.75 * textHeight;
}

LegendLayout MeasureLegend(const std::vector<LegendRowInput>& rows, double titleHeight, double gap,
                           double titleWidth)
{
    LegendLayout layout;
    layout.rows.resize(rows.size());
    double a = 0.0;
    // Runs from the last row to the first because y grows upwards: the last row lies lowest. Rows
    // not found keep their zeroed place, so indices still match the input.
    for (size_t k = rows.size(); k-- > 0;) {
        const LegendRowInput& row = rows[k];
        if (!row.found)
            continue;
        const AcGePoint3d& lo = row.extents.minPoint();
        const AcGePoint3d& hi = row.extents.maxPoint();
        a += row.spacing;
        LegendRowPlace& place = layout.rows[k];
        const double blockHeight = hi.y - lo.y;
        place.height = std::max(blockHeight, row.textHeight);
        // With a = 1, a block from y = -1 to 1 and a text height of 4, the row is 4 high and the
        // offset is 1 + 1 + 1 = 3: the block spans 2 to 4, centred in the row from 1 to 5.
        place.offset = AcGeVector3d(-lo.x, a + (place.height - blockHeight) / 2 - lo.y, -lo.z);
        a += place.height;
        place.top = a;
        layout.blockWidth = std::max(layout.blockWidth, hi.x - lo.x);
        layout.textWidth = std::max(layout.textWidth, row.textWidth);
    }
    layout.rowsHeight = a;
    // With texts 50, blocks 20 and gap 5 the rows need 85; a title 90 wide needs 100 and wins.
    layout.width = std::max(layout.textWidth + layout.blockWidth + 3 * gap, titleWidth + 2 * gap);
    layout.height = 2 * titleHeight + layout.rowsHeight + 2 * gap;
    return layout;
}
