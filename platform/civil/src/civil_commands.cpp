// Host commands of the civil layer, for scripts and samples.
//
// CIVALIGN asks for the alignment's name, its site (Enter: none; a missing
// site is added), start point, start direction (degrees counter-clockwise
// from east), starting station and its elements, e.g.
// "L 100 S 0 250 60 A 250 40 S 250 0 60 L 80" (radii signed: positive
// turns left, 0 infinite), and appends the alignment to model space.
#include "civil_commands.h"

#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/db_alignment.h"
#include "civil/db_site.h"
#include "civil/object_view.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/edcommand.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vantor::civil::detail {

void addCommand(const wchar_t* group, const wchar_t* name, void (*function)())
{
    acedRegCmds->addCommand(group, name, name, ACRX_CMD_MODAL, function);
}

bool askText(const wchar_t* prompt, std::wstring& answer)
{
    std::vector<ACHAR> text(4096);
    if (acedGetString(1, prompt, text.data(), text.size()) != RTNORM || !text[0])
        return false;
    answer = text.data();
    return true;
}

void printReason(const std::exception& e)
{
    const std::string why = e.what();
    acutPrintf(L"\n%ls", std::wstring(why.begin(), why.end()).c_str());
}

std::wstring handleText(AcDbObjectId id)
{
    ACHAR handle[32];
    id.handle().getIntoAsciiBuffer(handle);
    return handle;
}

AcDbObjectId siteNamed(AcDbDatabase* db, const std::wstring& name)
{
    for (AcDbObjectId id : sitesOf(db)) {
        OpenedObject<AeccDbSite> site(id, AcDb::kForRead);
        if (site && site->name() == name)
            return id;
    }
    AcDbObjectId id;
    addSite(db, name, id);
    return id;
}

namespace {

void createAlignmentCommand()
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    NewAlignment spec;
    if (!askText(L"\nAlignment name: ", spec.name))
        return;
    std::vector<ACHAR> text(4096);
    if (acedGetString(1, L"\nSite <none>: ", text.data(), text.size()) == RTCAN)
        return;
    const std::wstring siteName = text.data();
    ads_point start;
    if (acedGetPoint(nullptr, L"\nStart point: ", start) != RTNORM)
        return;
    ads_real direction = 0.0;
    if (acedGetAngle(start, L"\nStart direction <0>: ", &direction) == RTCAN)
        return;
    ads_real station = 0.0;
    if (acedGetReal(L"\nStarting station <0>: ", &station) == RTCAN)
        return;
    spec.startingStation = station;
    if (acedGetString(1, L"\nElements (L length, A radius length, S radius1 radius2 length): ", text.data(),
                      text.size()) != RTNORM)
        return;
    std::vector<ElementSpec> elements;
    try {
        elements = parseElementList(text.data());
        entitiesFromElements({start[0], start[1]}, direction, elements);
    } catch (const std::invalid_argument& e) {
        printReason(e);
        return;
    }
    if (alignmentNameInUse(db, spec.name)) {
        acutPrintf(L"\nAn alignment named \"%ls\" exists already.", spec.name.c_str());
        return;
    }
    if (!siteName.empty())
        spec.site = siteNamed(db, siteName);
    AcDbObjectId id;
    if (addAlignmentFromElements(db, spec, {start[0], start[1]}, direction, elements, id) != Acad::eOk) {
        acutPrintf(L"\nThe alignment could not be created.");
        return;
    }
    OpenedObject<AeccDbAlignment> alignment(id, AcDb::kForRead);
    acutPrintf(L"\nAlignment \"%ls\" #%ls: %d entities, stations %.3f to %.3f", spec.name.c_str(),
               handleText(id).c_str(),
               alignment->entities().count(), alignment->startingStation(), alignment->endingStation());
}

} // namespace

void registerCivilCommands()
{
    addCommand(kCivilCommandGroup, L"CIVALIGN", &createAlignmentCommand);
}

void unregisterCivilCommands()
{
    acedRegCmds->removeGroup(kCivilCommandGroup);
}

} // namespace vantor::civil::detail
