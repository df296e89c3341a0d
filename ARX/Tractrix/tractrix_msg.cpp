#include "tractrix_msg.h"

#include "acad/acutads.h"
#include "msg_table.h"

CString GetTrMsg(char /*kind*/, int id)
{
    // Read on first use, also when the file is missing, and kept until the
    // module's static objects go.
    static const CxMsg table(kTractrixMessageFile);
    return table.Find(id);
}

void PrintTrMsg(int id)
{
    acutPrintf(L"%s", GetTrMsg('m', id).GetString());
}
