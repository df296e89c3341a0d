/*
 * Reads and writes single texts by key in one drawing record, opening and closing the record
 * within each call; procedures 21.003 and 21.013 share a definitions key, so what one stores the
 * other loads.
 */
#include "material_defs_record.h"

#include "KeluaXrecord.h"
#include "volume_frame.h"

namespace {

const wchar_t* DefsKey(int procedure)
{
    return procedure == kProcedure21033 ? L"data2" : L"data1";
}

}  // namespace

CString LoadRecordText(const wchar_t* key)
{
    CString text;
    KeluaXrecord record(kMaterialDefsRecord, AcDb::kForRead);
    // A failed read also ends in an empty text, whatever Get may have put there.
    if (!record.HasValue(key) || !record.Get(key, 1, &text, 0))
        text.Empty();
    record.Close();
    return text;
}

void StoreRecordTexts(const wchar_t* const* keys, const CString* texts, int count)
{
    KeluaXrecord record(kMaterialDefsRecord, AcDb::kForWrite);
    for (int i = 0; i < count; ++i) {
        if (record.HasValue(keys[i]))
            record.RemoveKey(keys[i]);
        record.Add(keys[i], 1, texts[i]);
    }
    record.Close();
}

void StoreMaterialDefs(CString defs, int procedure)
{
    const wchar_t* key = DefsKey(procedure);
    StoreRecordTexts(&key, &defs, 1);
}

void LoadMaterialDefs(CString& defs, int procedure)
{
    defs = LoadRecordText(DefsKey(procedure));
}
