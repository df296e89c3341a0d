#pragma once
// Placement of a widening or bus bay by dragging: the start station, start
// point, end point or end station follows the cursor and the outline is
// rebuilt as a preview, red while it cannot be built.

#include "acad/dbid.h"
#include "acad/dbjig.h"
#include "acad/dbpolyline.h"
#include <memory>

#include "nearest_on_path.h"
#include "widening_records.h"

class WidJig : public AcEdJig {
public:
    enum Mode { kStartStation = 3, kStartPoint = 4, kEndPoint = 5, kEndStation = 8 };

    WidJig(AcDbObjectId base, const twidening& record, int mode);
    ~WidJig() override;
    WidJig(const WidJig&) = delete;
    WidJig& operator=(const WidJig&) = delete;

    // Drags until a point is accepted (kNormal: read record) or the user
    // cancels (kCancel). A station pick with no curve to measure on changes
    // nothing and reports kCancel.
    int startJig();

    DragStatus sampler() override;
    Adesk::Boolean update() override;
    AcDbEntity* entity() const override;

    twidening record;
    AcGePoint3d acquiredPoint;
    double startStation = 0.0;
    double stationFactor = 1.0;
    // How often update rebuilt the outline (a still mouse rebuilds nothing).
    int rebuilds = 0;

private:
    bool StationMode() const { return m_mode == kStartStation || m_mode == kEndStation; }
    const AcDbPolyline* MeasuringCurve() const { return m_alignment != nullptr ? m_alignment : m_base; }

    AcDbObjectId m_baseId;
    int m_mode;
    AcDbPolyline* m_alignment = nullptr;
    AcDbPolyline* m_base = nullptr;
    AcDbPolyline* m_preview = nullptr;
    std::unique_ptr<NearestOnPath> m_nearest;
    // Per jig: a new jig's first sample always counts, whatever the one
    // before it ended on.
    bool m_sampled = false;
    AcGePoint3d m_lastPoint;
};
