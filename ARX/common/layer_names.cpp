#include "layer_names.h"

#include "acad/acdb.h"
#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"

int CollectLayerNames(CStringArray* names)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return 0;
    int count = 0;
    AcDbLayerTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
        for (it->start(); !it->done(); it->step()) {
            AcDbLayerTableRecord* layer = nullptr;
            if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk)
                continue;
            const ACHAR* name = nullptr;
            if (names && layer->getName(name) == Acad::eOk)
                names->Add(name);
            ++count;
            layer->close();
        }
        delete it;
    }
    table->close();
    return count;
}
