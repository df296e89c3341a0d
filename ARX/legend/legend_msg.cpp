/*
 * Shares one message table, constructed at the first call, between lookup and release.
 */
#include "legend_msg.h"

#include "module_messages.h"

namespace {

ModuleMessages& Table()
{
    static ModuleMessages table(kLegendMessageFile);
    return table;
}

}  // namespace

CString GetMsg(int number) { return Table().Get(number); }

void ReleaseLegendMessages() { Table().Release(); }
