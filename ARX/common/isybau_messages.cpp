/*
 * Serves the plug-in's numbered texts from one function-local table object shared by lookup and
 * release.
 */
#include "isybau_messages.h"

#include "module_messages.h"

namespace {

ModuleMessages& Messages()
{
    static ModuleMessages messages(L"civ_isybau.txt");
    return messages;
}

}  // namespace

CString GetMsg(int number)
{
    return Messages().Get(number);
}

void ReleaseIsybauMessages()
{
    Messages().Release();
}
