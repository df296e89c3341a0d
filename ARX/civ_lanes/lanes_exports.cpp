/*
 * Gives callers with plain C linkage access to the reactor flag, the reactor attachment and the
 * stored lanes. The lane query locks the current document, reads the lanes as text arrays,
 * converts them to typed cells and hands out a copy of the table.
 */
#include "lanes_exports.h"

#include "acad/acdocman.h"
#include "lane_reactors.h"
#include "lane_table.h"
#include "lanes_frame.h"

LANES_EXPORT int addLanesReactor(AcDbObject* object)
{
    return AttachNotifier<KELUAC3D_HAlignmentReactor>(object);
}

LANES_EXPORT int enableLanesReactor(int on)
{
    SetLanesReactorsEnabled(on >= 1 ? 1 : 0);
    return LanesReactorsEnabled();
}

LANES_EXPORT double getLaneWidth(void*, double, int) { return 0.0; }

LANES_EXPORT int getLanes(const char* handle, SAFEARRAY** out)
{
    const CString wideHandle(handle != nullptr ? CString(handle) : CString());
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
        return 0;
    // Needs the matching unlock at the end, so no return may be added in between.
    acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true);
    CStringArray lanes[4];
    // The status is dropped: ReadLanes fills the arrays only after the whole record has passed its
    // checks, so a failed read gives n = 0 and an empty table.
    ReadLanes(wideHandle, lanes);
    const int n = static_cast<int>(lanes[0].GetSize());
    SAFEARRAYBOUND bounds[2];
    bounds[0].cElements = static_cast<ULONG>(n);
    bounds[0].lLbound = 0;
    bounds[1].cElements = 4;
    bounds[1].lLbound = 0;
    SAFEARRAY* table = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (int i = 0; i < n; ++i) {
        VARIANT cells[4];
        for (VARIANT& cell : cells)
            VariantInit(&cell);
        cells[0].vt = VT_I4;
        cells[0].lVal = _wtoi(lanes[0][i]);
        cells[1].vt = VT_BSTR;
        cells[1].bstrVal = SysAllocString(lanes[1][i]);
        cells[2].vt = VT_R8;
        cells[2].dblVal = _wtof(lanes[2][i]);
        cells[3].vt = VT_I4;
        cells[3].lVal = _wtoi(lanes[3][i]);
        for (LONG column = 0; column < 4; ++column) {
            LONG indices[2] = {i, column};
            SafeArrayPutElement(table, indices, &cells[column]);
            // SafeArrayPutElement stored a copy, so the cell's own string is freed here.
            VariantClear(&cells[column]);
        }
    }
    if (out != nullptr)
        SafeArrayCopy(table, out);
    SafeArrayDestroy(table);
    acDocManager->unlockDocument(document);
    return n;
}
