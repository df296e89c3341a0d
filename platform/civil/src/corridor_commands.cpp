// Host command of the civil layer that makes a corridor, for scripts and
// samples: CIVCORRIDOR asks for a corridor description file
// (civil/corridor_model.h) and builds the corridor it describes.
#include "civil_commands.h"
#include "corridor_automation.h"

#include "civil/corridors_drawing.h"
#include "civil/db_corridor.h"
#include "civil/object_view.h"

#include "acad/acutads.h"
#include "acad/dbdatabase.h"

#include <filesystem>
#include <string>

namespace vantor::civil::detail {

namespace {

void createCorridorCommand()
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    std::wstring file;
    if (!askText(L"\nCorridor description file: ", file))
        return;
    AcDbObjectId id;
    try {
        id = addCorridorFromFile(db, std::filesystem::path(file));
    } catch (const CorridorFileError& e) {
        const std::string why = e.what();
        acutPrintf(L"\n%ls", std::wstring(why.begin(), why.end()).c_str());
        return;
    }
    OpenedObject<AeccDbCorridor> corridor(id, AcDb::kForRead);
    std::size_t stations = 0;
    for (const CorridorBaseline& b : corridor->baselines())
        for (const CorridorRegion& r : b.regions)
            stations += r.stations.size();
    acutPrintf(L"\nCorridor \"%ls\" #%ls: %d baselines, %d section stations", corridor->name().c_str(),
               handleText(id).c_str(), static_cast<int>(corridor->baselines().size()), static_cast<int>(stations));
}

} // namespace

void registerCorridorCommands()
{
    addCommand(kCivilCommandGroup, L"CIVCORRIDOR", &createCorridorCommand);
}

} // namespace vantor::civil::detail
