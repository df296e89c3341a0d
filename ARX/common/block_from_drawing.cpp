/*
 * Supplies a block by name, from the working drawing if it is there, otherwise from a drawing file
 * read into a temporary side database and inserted under that name. The block table is searched
 * first, so an existing definition wins over the file.
 */
#include "block_from_drawing.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"
#include "win/mfc.h"

bool ReadSupportDrawing(const wchar_t* path, AcDbDatabase& side)
{
    if (side.readDwgFile(path, _SH_DENYWR) == Acad::eOk)
        return true;
    acutPrintf(L"\n%ls; the drawing is not used.\n", side.lastDxfError());
    return false;
}

AcDbObjectId GetBlockFromDwg(AcDbObjectId& id, const wchar_t* blockName)
{
    // Cleared first, so that each early return hands back null.
    id = AcDbObjectId::kNull;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (blockName == nullptr || db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return id;
    AcDbObjectId found;
    const bool inDrawing = table->getAt(blockName, found, false) == Acad::eOk;
    table->close();
    if (inDrawing) {
        id = found;
        return id;
    }
    const CString fileName = CString(blockName) + L".dwg";
    ACHAR path[1024] = {};
    if (acedFindFile(fileName, path, sizeof path / sizeof path[0]) != RTNORM)
        return id;
    // Built without the default drawing contents, because readDwgFile needs an empty database to
    // read into.
    AcDbDatabase side(false, true);
    if (!ReadSupportDrawing(path, side))
        return id;
    AcDbObjectId inserted;
    if (db->insert(inserted, blockName, &side, true) == Acad::eOk)
        id = inserted;
    return id;
}
