#include "volume_msg.h"

#include "msg_table.h"

CString GetMsg(int number)
{
    // Read on first use, also when the file is missing, and kept until the
    // module's static objects go.
    static const CxMsg table(kVolumeMessageFile);
    return table.Find(number);
}
