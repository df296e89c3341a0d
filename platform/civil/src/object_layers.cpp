/*
 * Picks the layer for a new object: a name that was given wins, otherwise the drawing settings are
 * found by their key and asked.
 */
#include "object_layers.h"

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbopen.h"

namespace vantor::civil::detail {

std::wstring layerForNewObject(AcDbDatabase* db, const std::wstring& given, DrawingSetting objectLayer)
{
    if (!given.empty() || !db)
        return given;
    // Read only: a drawing without settings keeps none.
    AcDbDictionary* nod = nullptr;
    // From here on given is empty, so returning it when a step fails means that no layer is named.
    if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk)
        return given;
    AcDbObjectId id;
    const bool found = nod->getAt(kDrawingSettingsKey, id) == Acad::eOk;
    nod->close();
    AeccDbDrawingSettings* settings = nullptr;
    if (!found || acdbOpenObject(settings, id, AcDb::kForRead) != Acad::eOk)
        return given;
    std::wstring layer = settings->setting(objectLayer);
    settings->close();
    return layer;
}

} // namespace vantor::civil::detail
