#pragma once
// The entities of the working drawing that carry extended data of an
// application, as a plug-in's commands find the objects they made.
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbid.h"

#include <vector>

namespace vantor::test {

// In selection order; empty when none does.
inline std::vector<AcDbObjectId> taggedEntities(const wchar_t* app)
{
    std::vector<AcDbObjectId> ids;
    resbuf* filter = acutBuildList(-3, 1001, app, 0);
    ads_name set;
    if (acedSSGet(L"X", nullptr, nullptr, filter, set) == RTNORM) {
        Adesk::Int32 n = 0;
        acedSSLength(set, &n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name name;
            AcDbObjectId id;
            acedSSName(set, i, name);
            acdbGetObjectId(id, name);
            ids.push_back(id);
        }
        acedSSFree(set);
    }
    acutRelRb(filter);
    return ids;
}

}  // namespace vantor::test
