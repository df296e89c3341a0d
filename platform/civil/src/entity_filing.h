// Small helpers of the binary filing and the setters of the civil entities.
#pragma once

#include "acad/dbfiler.h"
#include "acad/dbid.h"

#include <string>

namespace vantor::civil::detail {

inline std::wstring readText(AcDbDwgFiler* filer)
{
    std::wstring text;
    filer->readString(text);
    return text;
}

inline double readReal(AcDbDwgFiler* filer)
{
    double value = 0.0;
    filer->readDouble(&value);
    return value;
}

} // namespace vantor::civil::detail

// A setter's body: refuses a resident object not open for write, records the change.
#define CIVIL_SET(EXPR)                                     \
    do {                                                    \
        if (!writeAllowed())                                \
            return Acad::eNotOpenForWrite;                  \
        assertWriteEnabled();                               \
        EXPR;                                               \
        return Acad::eOk;                                   \
    } while (0)
