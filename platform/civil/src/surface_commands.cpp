// Host command of the civil layer that makes a surface, for scripts and
// samples: CIVSURFACE asks for the surface's name and a file; a ".xml" file is
// imported as LandXML (the name given replaces the file's), any other is read
// as a "PENZ (space delimited)" point file and triangulated. An optional outer
// boundary (a closed polyline) hides the triangles outside it.
#include "automation_objects.h"
#include "civil_commands.h"

#include "civil/db_surface.h"
#include "civil/object_view.h"
#include "civil/surface_drawing.h"
#include "civil/surface_files.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbpolyline.h"
#include "acad/edcommand.h"
#include "acad/world_curve.h"
#include "win/codepage.h"
#include "win/paths.h"

#include <algorithm>
#include <optional>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor::civil::detail {

namespace {

bool isXml(const std::filesystem::path& path)
{
    std::wstring extension = vantor::win::PathToWide(path.extension());
    std::transform(extension.begin(), extension.end(), extension.begin(), [](wchar_t c) { return std::towlower(c); });
    return extension == L".xml";
}

TinSurface surfaceFromFile(const std::filesystem::path& path)
{
    if (!isXml(path))
        return surfaceFromPoints(readPointFile(path, L"PENZ (space delimited)"));
    std::vector<LandXmlSurface> read = readLandXml(path);
    if (read.empty())
        throw SurfaceFileError(path.string() + ": no surface in the file");
    for (const std::string& note : read.front().notes)
        acutPrintf(L"\n%ls", vantor::win::Utf8ToWide(note).c_str());
    TinSurface surface = TinSurface::fromMesh(std::move(read.front().mesh));
    for (Polyline& line : read.front().breaklines)
        surface.addBreakline(std::move(line));
    return surface;
}

// Empty when the surface has triangles; else why it has none.
std::wstring whyNoSurface(const TinSurface& surface)
{
    const SurfaceStatistics s = surface.statistics();
    if (s.triangleCount > 0)
        return {};
    if (s.pointCount == 0)
        return L"the file holds no points.";
    if (s.pointCount < 3)
        return L"it holds " + std::to_wstring(s.pointCount) + L" point(s); a surface needs three not on one line.";
    return L"its points lie on one line, so no triangle can be made.";
}

// The outline of a closed polyline, its arcs as chords of at most 2 degrees,
// so triangles stay off the inside of its curves; nullopt (refused) when the
// answer names none.
std::optional<std::vector<Point3>> outerBoundary(AcDbDatabase* db, const std::wstring& answer)
{
    AcDbObjectId id;
    if (answer.size() < 2 || answer[0] != L'#' ||
        db->getAcDbObjectId(id, false, AcDbHandle(answer.substr(1).c_str())) != Acad::eOk || id.isErased()) {
        refuse(L"No entity " + answer + L" for the outer boundary (a closed polyline's #handle, or Enter for none).");
        return std::nullopt;
    }
    std::optional<curves::WorldPath> path;
    bool notInPlan = false;
    const wchar_t* noPath = nullptr;
    std::wstring otherKind;
    {
        OpenedObject<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity && (AcDbPolyline::cast(entity.get()) || AcDb2dPolyline::cast(entity.get()))) {
            path = curves::worldPathOf(entity.get());
            notInPlan = curves::isNotInPlan(entity.get());
            noPath = curves::noPathReason(entity.get());
        } else if (entity) {
            otherKind = curves::kindName(entity.get());
        }
    }
    if (notInPlan) {
        refuse(L"The outer boundary " + answer + L" is " + curves::kNotInPlanReason + L".");
        return std::nullopt;
    }
    if (!otherKind.empty()) {
        refuse(L"The outer boundary " + answer + L" is a " + otherKind +
               L": a boundary is a lightweight or 2D polyline, closed.");
        return std::nullopt;
    }
    if (noPath) {
        refuse(L"The outer boundary " + answer + L" gives no path: " + noPath + L".");
        return std::nullopt;
    }
    if (!path || !enclosesArea(*path)) {
        refuse(L"The outer boundary " + answer + L" is no closed polyline enclosing an area (three vertices or more, "
               L"or two joined by an arc).");
        return std::nullopt;
    }
    // In the world: a mirrored polyline (normal -Z) bounds where it is seen.
    return planOutline(*path);
}

void createSurfaceCommand()
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    NewSurface spec;
    std::wstring file;
    if (!askRequiredText(L"\nSurface name: ", L"A name", spec.name))
        return;
    // The automation's Add picks the next free name; a command answers what it was asked.
    if (surfaceNameInUse(db, spec.name)) {
        refuse(L"A surface named \"" + spec.name + L"\" exists already.");
        return;
    }
    if (!askRequiredText(L"\nPoint file or LandXML file: ", L"A file name", file))
        return;
    // "Boundary #handle" before the file gives the outer boundary; scripts without it read as before.
    std::optional<std::vector<Point3>> boundary;
    std::wstring handle;
    if (file.size() > 9 && std::wstring_view(file).substr(0, 9) == L"Boundary ") {
        handle = file.substr(file.find_first_not_of(L' ', 9));
        if (!(boundary = outerBoundary(db, handle)) ||
            !askRequiredText(L"\nPoint file or LandXML file: ", L"A file name", file))
            return;
    }
    TinSurface read, definition;
    acedSetStatusBarProgressMeter(L"Building surface", 0, 2);
    try {
        read = surfaceFromFile(vantor::win::WideToPath(file));
        definition = read;
        if (boundary)
            definition.addBoundary({L"Outer", SurfaceBoundaryKind::Outer, std::move(*boundary)});
        acedSetStatusBarProgressMeterPos(1);
        definition.statistics();  // triangulates
        acedSetStatusBarProgressMeterPos(2);
    } catch (const SurfaceFileError& e) {
        acedRestoreStatusBar();
        refuse(e);
        return;
    }
    acedRestoreStatusBar();
    if (definition.statistics().triangleCount == 0) {
        // The file's own reason, else the boundary's (the file triangulated alone only then).
        std::wstring why = whyNoSurface(read);
        if (why.empty())
            why = L"none of its triangles lies within the outer boundary " + handle + L".";
        refuse(file + L": " + why + L" No surface made.");
        return;
    }
    AcDbObjectId id;
    if (addTinSurface(db, spec, std::move(definition), id) != Acad::eOk) {
        refuse(L"The surface could not be created.");
        return;
    }
    OpenedObject<AeccDbSurfaceTin> surface(id, AcDb::kForRead);
    const SurfaceStatistics s = surface->surface().statistics();
    // The file's points alone: neither the boundary's cut nor the breaklines' crossings.
    const std::wstring points =
        boundary ? std::to_wstring(read.definitionPoints().size()) + L" points read, " +
                       std::to_wstring(s.cutPointCount) + L" added by the boundary's cut"
                 : std::to_wstring(s.pointCount) + L" points";
    acutPrintf(L"\nSurface \"%ls\" #%ls: %ls, %d triangles, elevations %.3f to %.3f", surface->name().c_str(),
               handleText(id).c_str(), points.c_str(), static_cast<int>(s.triangleCount), s.minElevation,
               s.maxElevation);
}

} // namespace

void registerSurfaceCommands()
{
    addCommand(kCivilCommandGroup, L"CIVSURFACE", &createSurfaceCommand);
}

} // namespace vantor::civil::detail
