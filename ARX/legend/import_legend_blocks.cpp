/*
 * Brings a template's block definitions into the working drawing when a block with the wanted
 * prefix is absent there. The template is read into a side database owned by this call, and its
 * block names are looked up in the working drawing. A template that is not found or not read
 * leaves the drawing unchanged.
 */
#include <cwchar>
#include <memory>
#include <vector>

#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"
#include "block_from_drawing.h"
#include "legend_commands.h"
#include "win/mfc.h"

void ImportLegendBlocks(const wchar_t* templateName, const wchar_t* prefix)
{
    wchar_t found[1024];
    if (acedFindFile(templateName, found, 1024) != RTNORM)
        return;
    AcDbDatabase* current = acdbHostApplicationServices()->workingDatabase();
    if (current == nullptr)
        return;
    auto source = std::make_unique<AcDbDatabase>(false, true);
    if (!ReadSupportDrawing(found, *source))
        return;

    AcDbBlockTable* here = nullptr;
    if (current->getBlockTable(here, AcDb::kForRead) != Acad::eOk)
        return;
    std::vector<CString> missing;
    AcDbBlockTable* there = nullptr;
    if (source->getBlockTable(there, AcDb::kForRead) == Acad::eOk) {
        AcDbBlockTableIterator* it = nullptr;
        if (there->newIterator(it) == Acad::eOk) {
            const size_t n = std::wcslen(prefix);
            for (; !it->done(); it->step()) {
                AcDbBlockTableRecord* record = nullptr;
                if (it->getRecord(record, AcDb::kForRead) != Acad::eOk)
                    continue;
                const ACHAR* name = nullptr;
                record->getName(name);
                if (name != nullptr && std::wcsncmp(name, prefix, n) == 0 && !here->has(name))
                    missing.emplace_back(name);
                record->close();
            }
            delete it;
        }
        there->close();
    }
    here->close();
    // The collected names only decide whether to insert: one is enough to bring in the whole
    // template. Both block tables are closed by now because the insert writes to the working
    // drawing's.
    if (!missing.empty()) {
        AcDbObjectId blockId;
        current->insert(blockId, templateName, source.get(), true);
    }
}
