// Host command of the civil layer that makes a surface, for scripts and
// samples: CIVSURFACE asks for the surface's name and a file; a ".xml" file is
// imported as LandXML (the name given replaces the file's), any other is read
// as a "PENZ (space delimited)" point file and triangulated.
#include "automation_objects.h"

#include "civil/db_surface.h"
#include "civil/object_view.h"
#include "civil/surface_drawing.h"
#include "civil/surface_files.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/edcommand.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor::civil::detail {

namespace {

bool isXml(const std::filesystem::path& path)
{
    std::wstring extension = path.extension().wstring();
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
    TinSurface surface = TinSurface::fromMesh(std::move(read.front().mesh));
    for (Polyline& line : read.front().breaklines)
        surface.addBreakline(std::move(line));
    return surface;
}

void createSurfaceCommand()
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    std::vector<ACHAR> text(4096);
    if (acedGetString(1, L"\nSurface name: ", text.data(), text.size()) != RTNORM || !text[0])
        return;
    NewSurface spec;
    spec.name = text.data();
    if (acedGetString(1, L"\nPoint file or LandXML file: ", text.data(), text.size()) != RTNORM || !text[0])
        return;
    TinSurface definition;
    try {
        definition = surfaceFromFile(std::filesystem::path(std::wstring(text.data())));
    } catch (const SurfaceFileError& e) {
        const std::string why = e.what();
        acutPrintf(L"\n%ls", std::wstring(why.begin(), why.end()).c_str());
        return;
    }
    AcDbObjectId id;
    if (addTinSurface(db, spec, std::move(definition), id) != Acad::eOk) {
        acutPrintf(L"\nThe surface could not be created.");
        return;
    }
    OpenedObject<AeccDbSurfaceTin> surface(id, AcDb::kForRead);
    const SurfaceStatistics s = surface->surface().statistics();
    ACHAR handle[32];
    id.handle().getIntoAsciiBuffer(handle);
    acutPrintf(L"\nSurface \"%ls\" #%ls: %d points, %d triangles, elevations %.3f to %.3f",
               surface->name().c_str(), handle, static_cast<int>(s.pointCount), static_cast<int>(s.triangleCount),
               s.minElevation, s.maxElevation);
}

} // namespace

void registerSurfaceCommands()
{
    // In the layer's command group, which the layer removes when it stops.
    acedRegCmds->addCommand(L"VANTOR_CIVIL", L"CIVSURFACE", L"CIVSURFACE", ACRX_CMD_MODAL, &createSurfaceCommand);
}

} // namespace vantor::civil::detail
