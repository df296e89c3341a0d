#include "tractrix_msg.h"

#include <memory>

#include "acad/acutads.h"
#include "msg_table.h"

CString GetTrMsg(char /*kind*/, int id)
{
    // Built on first use and kept until the module's static objects go.
    static std::unique_ptr<CxMsg> table;
    if (!table)
        table = std::make_unique<CxMsg>(kTractrixMessageFile);
    return table->Find(id);
}

void PrintTrMsg(int id)
{
    acutPrintf(L"%s", GetTrMsg('m', id).GetString());
}
