#include "hatchpoly_msg.h"

#include "acad/dbsymtb.h"
#include "msg_table.h"

CString GetMsg(char /*kind*/, int number)
{
    // Read on first use, also when the file is missing, and kept until the
    // module's static objects go.
    static const CxMsg table(kHatchMessageFile);
    return table.Find(number);
}

CString DefaultHatchLayer(bool cut)
{
    const CString layer = GetMsg('D', cut ? 10026 : 10027);
    if (AcDbSymbolUtilities::servicesPtr()->validateSymbolName(layer, false) != Acad::eOk)
        return L"0";
    return layer;
}
