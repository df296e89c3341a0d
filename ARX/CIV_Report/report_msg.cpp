#include "report_msg.h"

#include <memory>

#include "msg_table.h"

CString GetMsg(int /*context*/, int number)
{
    // Built on first use and kept until the module's static objects go.
    static std::unique_ptr<CxMsg> table;
    if (!table)
        table = std::make_unique<CxMsg>(kReportMessageFile);
    return table->Find(number);
}
