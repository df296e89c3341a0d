// What LIST prints of the civil entities: after the common line, the name and
// the figures a user checks first (stations, counts, elevations).
#include "civil/db_alignment.h"
#include "civil/db_pipe_network.h"
#include "civil/db_points.h"
#include "civil/db_sample_lines.h"
#include "civil/db_surface.h"
#include "civil/feature_line_entity.h"
#include "civil/profile_entities.h"

#include "acad/acutads.h"

void AeccDbAlignment::list() const
{
    AcDbCurve::list();
    acutPrintf(L"\n    Name = %ls  Entities = %d  Stations = %.3f to %.3f", name().c_str(), entities().count(),
               startingStation(), endingStation());
}

void AeccDbProfile::list() const
{
    AcDbEntity::list();
    // The range runs from the first to the last PVI as stored. The check for an empty list must
    // stay, because front() and back() are undefined without elements.
    const auto& pvis = geometry().pvis();
    acutPrintf(L"\n    Name = %ls  PVIs = %d", name().c_str(), geometry().count());
    if (!pvis.empty())
        acutPrintf(L"  Stations = %.3f to %.3f", pvis.front().station, pvis.back().station);
}

void AeccDbFeatureLine::list() const
{
    AcDbEntity::list();
    acutPrintf(L"\n    Name = %ls  Points = %d", name().c_str(), geometry().count());
}

void AeccDbSampleLine::list() const
{
    AcDbEntity::list();
    acutPrintf(L"\n    Name = %ls  Station = %.3f", name().c_str(), station());
}

void AeccDbSurfaceTin::list() const
{
    AcDbEntity::list();
    // One set of statistics serves the whole listing, so its counts and elevations belong to the
    // same state of the surface. The counts are cast to int because a variadic call does not
    // convert its arguments to what %d expects.
    const vantor::civil::SurfaceStatistics s = surface().statistics();
    acutPrintf(L"\n    Name = %ls  Points = %d", name().c_str(), static_cast<int>(s.pointCount));
    if (s.cutPointCount > 0)
        acutPrintf(L" (%d added by the boundaries' cut)", static_cast<int>(s.cutPointCount));
    acutPrintf(L"  Triangles = %d", static_cast<int>(s.triangleCount));
    // Without triangles there is no elevation range to show, so the line ends after the count.
    if (s.triangleCount > 0)
        acutPrintf(L"  Elevations = %.3f to %.3f", s.minElevation, s.maxElevation);
}

void AeccDbCogoPoint::list() const
{
    AcDbEntity::list();
    const AcGePoint3d at = location();
    acutPrintf(L"\n    Number = %ld  Name = %ls  Location = %.3f,%.3f,%.3f", number(), name().c_str(), at.x, at.y,
               at.z);
}

void AeccDbPipe::list() const
{
    AcDbEntity::list();
    // Inverts are the centre line's ends less half the inner height.
    const double half = innerHeight() / 2;
    // A centre line ending at 100.000 with an inner height of 0.400 lists an invert of 99.800. The
    // length is the one measured in plan, so a sloping pipe is longer than the figure shown.
    acutPrintf(L"\n    Name = %ls  Inner width = %.3f  Inner height = %.3f  Inverts = %.3f to %.3f  Length = %.3f",
               name().c_str(), innerWidth(), innerHeight(), startPoint().z - half, endPoint().z - half, length2d());
}

void AeccDbStructure::list() const
{
    AcDbEntity::list();
    const AcGePoint3d at = position();
    // The position is given in plan only; the heights of a structure are read from its rim and
    // sump.
    acutPrintf(L"\n    Name = %ls  Inner width = %.3f  Inner length = %.3f  Position = %.3f,%.3f  Rim = %.3f  Sump = %.3f",
               name().c_str(), innerWidth(), innerLength(), at.x, at.y, rim(), sump());
}
