// Small helpers of the civil entities' filing and setters.
#pragma once

#include "acad/dbfiler.h"
#include "acad/dbid.h"
#include "acad/resbuf.h"

#include <string>

namespace vantor::civil::detail {

inline AcDbObjectId idOf(const resbuf& rb)
{
    return AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0]));
}

inline std::wstring textOf(const resbuf& rb)
{
    return rb.resval.rstring ? rb.resval.rstring : L"";
}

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

// Reads the items of one subclass, leaving the next subclass marker unread.
template <class F>
Acad::ErrorStatus readSubclassItems(AcDbDxfFiler* filer, F&& item)
{
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        if (rb.restype == 100) {
            filer->pushBackItem();
            break;
        }
        item(rb);
    }
    return filer->filerStatus();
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
