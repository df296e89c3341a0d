#include "hatchpoly_msg.h"

#include <memory>

#include "msg_table.h"

CString GetMsg(char /*kind*/, int number)
{
    // Built on first use and kept until the module's static objects go.
    static std::unique_ptr<CxMsg> table;
    if (!table)
        table = std::make_unique<CxMsg>(kHatchMessageFile);
    return table->Find(number);
}
