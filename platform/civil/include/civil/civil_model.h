// The civil objects of one drawing, in plain C++. The automation objects are
// views on these and share their ownership, so a view stays valid while a
// caller holds it.
#pragma once

#include "civil/alignment_entities.h"

#include <memory>
#include <string>
#include <vector>

class AcDbDatabase;

namespace vantor::civil {

struct AlignmentData {
    std::wstring name;
    std::wstring description;
    std::wstring layer;
    double startingStation = 0.0;
    // The entities are the alignment; its geometry is derived from them.
    AlignmentEntities entities;
    AlignmentGeometry geometry() const { return entities.stationOrder(startingStation); }
};

struct SiteData {
    std::wstring name;
    std::wstring description;
    std::vector<std::shared_ptr<AlignmentData>> alignments;
};

struct CivilDrawing {
    std::vector<std::shared_ptr<SiteData>> sites;
    std::vector<std::shared_ptr<AlignmentData>> sitelessAlignments;

    // Alignment names are unique in the drawing, sites or not (exact compare).
    bool alignmentNameInUse(const std::wstring& name) const;
    bool siteNameInUse(const std::wstring& name) const;
};

// The civil objects of a drawing database (made on first use, dropped with
// the civil layer).
std::shared_ptr<CivilDrawing> civilDrawingOf(AcDbDatabase* database);

} // namespace vantor::civil
