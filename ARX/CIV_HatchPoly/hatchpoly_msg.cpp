#include "hatchpoly_msg.h"

#include "msg_table.h"

CString GetMsg(char /*kind*/, int number)
{
    // Read on first use, also when the file is missing, and kept until the
    // module's static objects go.
    static const CxMsg table(kHatchMessageFile);
    return table.Find(number);
}
