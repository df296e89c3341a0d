// Helpers of the automation views of profiles, profile views, feature lines
// and styles.
#pragma once

#include "collection_items.h"
#include "variant_arguments.h"

#include "civil/object_view.h"

#include <string>
#include <vector>

namespace vantor::civil::detail {

inline HRESULT countOut(size_t n, long* count) { return valueOut(static_cast<long>(n), count); }

// Refusals of the database layer as automation results.
inline HRESULT resultOf(Acad::ErrorStatus es)
{
    switch (es) {
    case Acad::eOk: return S_OK;
    case Acad::eInvalidInput:
    case Acad::eDuplicateKey:
    case Acad::eKeyNotFound: return E_INVALIDARG;
    default: return E_FAIL;
    }
}

// Owners of collections (alignments, sites) answer E_OBJECT_ERASED once gone.
inline HRESULT ownerAlive(AcDbObjectId owner)
{
    OpenedObject<AcDbObject> object(owner, AcDb::kForRead);
    return object ? S_OK : hresultOfOpen(object.status());
}

} // namespace vantor::civil::detail
