/*
 * Copies the superelevation stations of one alignment in the working database into elements the
 * caller owns. The constructor only stores the handle text; each query resolves it anew and opens
 * the alignment for reading.
 */
#include "CIV_NETWrapper.h"

#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include "acad/arx.h"
#include "acad/dbdatabase.h"

#include <cwchar>

CKELU_SuperElevation::CKELU_SuperElevation(wchar_t* handle)
{
    m_handle[0] = L'\0';
    if (handle) {
        std::wcsncpy(m_handle, handle, 31);
        // wcsncpy adds no terminator when the text fills all 31 places.
        m_handle[31] = L'\0';
    }
}

int CKELU_SuperElevation::GetSuperElevations(KeluSuperElevationDataElement*** elements)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const AcDbHandle handle(m_handle);
    AcDbObjectId id;
    if (!elements || !db || handle.isNull() || db->getAcDbObjectId(id, false, handle) != Acad::eOk)
        return 0;
    vantor::civil::OpenedObject<AeccDbAlignment> alignment(id, AcDb::kForRead);
    if (!alignment || alignment->superElevations().empty())
        return 0;
    const auto& stations = alignment->superElevations();
    auto** list = new KeluSuperElevationDataElement*[stations.size()];
    for (size_t i = 0; i < stations.size(); ++i)
        list[i] = new KeluSuperElevationDataElement{static_cast<int>(i), stations[i].station, stations[i].firstSlope,
                                                    stations[i].secondSlope};
    *elements = list;
    return static_cast<int>(stations.size());
}

void KeluFreeSuperElevations(KeluSuperElevationDataElement**& elements, int count)
{
    if (!elements)
        return;
    // Every element is an allocation of its own, so count must be the number returned with this
    // very array.
    for (int i = 0; i < count; ++i)
        delete elements[i];
    delete[] elements;
    elements = nullptr;
}
