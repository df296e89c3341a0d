/*
 * Drags a preview of a widening while the user picks one of its points or stations. During
 * startJig, sampler reads the cursor, update writes it into the record and rebuilds the outline,
 * and entity hands the preview to AutoCAD for drawing. The chosen value is left in record. A jig
 * serves one run, as startJig frees the base and alignment at its end.
 */
#include "wid_jig.h"

#include <cmath>

#include "acad/acutads.h"
#include "base_curve.h"
#include "widening_outline.h"

WidJig::WidJig(AcDbObjectId base, const twidening& record, int mode)
    : record(record), m_baseId(base), m_mode(mode)
{
    EntityToPointList(base, &m_base);
    BaseStationing stationing;
    DeriveStationing(base, stationing);
    startStation = stationing.start;
    stationFactor = stationing.factor;
    m_alignment = stationing.alignment;
    // The jig now owns the alignment and deletes it, so stationing must let go of it.
    stationing.alignment = nullptr;
    if (const AcDbPolyline* curve = MeasuringCurve())
        m_nearest = std::make_unique<NearestOnPath>(*curve);
}

WidJig::~WidJig()
{
    delete m_preview;
    delete m_alignment;
    delete m_base;
}

int WidJig::startJig()
{
    m_preview = new AcDbPolyline();
    m_preview->setLayer(L"0");
    DragStatus status;
    do {
        status = drag();
        // Empty input counts as cancel; any status other than accept or cancel starts the drag
        // again.
        if (status == kNull)
            status = kCancel;
    } while (status != kNormal && status != kCancel);
    acutPrintf(L"\n");
    delete m_preview;
    m_preview = nullptr;
    // Asked before the base and alignment are freed.
    const bool measured = MeasuringCurve() != nullptr;
    delete m_alignment;
    m_alignment = nullptr;
    delete m_base;
    m_base = nullptr;
    // Without a curve to measure along, no station was ever set, so an accepted point is reported
    // as cancelled.
    if (status == kNormal && StationMode() && !measured)
        return kCancel;
    return status;
}

AcEdJig::DragStatus WidJig::sampler()
{
    setUserInputControls(UserInputControls(kAccept3dCoordinates | kAcceptOtherInputString));
    const DragStatus status = acquirePoint(acquiredPoint);
    // kNoChange spares a rebuild while the cursor rests. The first sample always counts, and
    // height is ignored.
    if (m_sampled && std::fabs(acquiredPoint.x - m_lastPoint.x) <= 1e-6 &&
        std::fabs(acquiredPoint.y - m_lastPoint.y) <= 1e-6)
        return status == kNormal ? kNoChange : status;
    m_sampled = true;
    m_lastPoint = acquiredPoint;
    return status;
}

Adesk::Boolean WidJig::update()
{
    ++rebuilds;
    if (StationMode()) {
        double distance = 0.0;
        if (m_nearest && m_nearest->Find(AcGePoint2d(acquiredPoint.x, acquiredPoint.y), distance)) {
            // With a start station of 1000 and a distance of 25, factor 1 gives 1025 and factor -1
            // gives 975.
            const double station = stationFactor * distance + startStation;
            (m_mode == kStartStation ? record.station0 : record.station1) = station;
        }
    } else if (m_mode == kStartPoint) {
        record.p0 = acquiredPoint;
    } else if (m_mode == kEndPoint) {
        record.p1 = acquiredPoint;
    }
    AcGePoint3dArray outline;
    PlacementContext context{m_base, m_alignment, startStation, stationFactor};
    const bool withContext = m_base != nullptr || m_alignment != nullptr;
    const int result = BuildWideningOutline(m_baseId, record, outline, 0, nullptr, withContext ? &context : nullptr);
    if (m_preview == nullptr)
        return Adesk::kTrue;
    m_preview->reset(Adesk::kFalse, 0);
    // The outline's z is the bulge of the segment, not a height.
    for (int i = 0; i < outline.length(); ++i)
        m_preview->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(outline[i].x, outline[i].y), outline[i].z);
    if (m_preview->numVerts() > 0)
        m_preview->reset(Adesk::kTrue, m_preview->numVerts() - 1);
    // Red marks an outline that could not be built; otherwise the colour is ByBlock.
    m_preview->setColorIndex(result < 1 ? 1 : 0, Adesk::kTrue);
    return Adesk::kTrue;
}

// Null outside startJig; the jig keeps ownership.
AcDbEntity* WidJig::entity() const { return m_preview; }
