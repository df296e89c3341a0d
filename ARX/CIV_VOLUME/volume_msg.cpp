#include "volume_msg.h"

#include <memory>

#include "msg_table.h"

CString GetMsg(int number)
{
    // Read once per module lifetime, also when the file is missing.
    static std::unique_ptr<CxMsg> table;
    if (!table)
        table = std::make_unique<CxMsg>(kVolumeMessageFile);
    return table->Find(number);
}
