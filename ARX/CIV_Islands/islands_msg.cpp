#include "islands_msg.h"

#include "msg_table.h"

CString GetIslandMsg(int id)
{
    // Read on first use, also when the file is missing, and kept until the
    // module's static objects go.
    static const CxMsg table(kIslandsMessageFile);
    return table.Find(id);
}
