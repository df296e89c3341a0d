/*
 * Adds a missing layer to the working database, holding the layer table open for writing from the
 * lookup to the insertion.
 */
#include "layers.h"

#include "acad/cmcolor.h"
#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"

namespace civlib {

bool CreateLayerIfMissing(const wchar_t* name, int colour)
{
    if (!name)
        return false;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    if (!database || database->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return false;
    bool added = false;
    if (!table->has(name)) {
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        AcCmColor color;
        color.setColorIndex(static_cast<Adesk::Int16>(colour));
        layer->setColor(color);
        // An added record belongs to the table and is only closed; a refused one is still owned
        // here and must be deleted.
        if (table->add(layer) == Acad::eOk) {
            layer->close();
            added = true;
        } else {
            delete layer;
        }
    }
    table->close();
    return added;
}

}  // namespace civlib
