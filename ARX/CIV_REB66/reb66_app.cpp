/*
 * On load, runs the base class start-up and then reads the message texts that the dialogs and
 * reports draw on. The two command handlers are static and hand straight over to exportReb66 and
 * importReb66, so no command state is kept in the application object.
 */
#include "reb66_app.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "message_table.h"
#include "win/ui.h"

namespace civreb66 {

void LoadPluginMessages(wchar_t* foundPath, size_t foundSize, CString& messageFile)
{
    // The bare name stands in when the search finds nothing, so the read is still tried and the
    // error box has a name to show.
    messageFile = kMessageFileName;
    if (acedFindFile(kMessageFileName, foundPath, foundSize) == RTNORM)
        messageFile = foundPath;
    std::wstring unused;
    if (LoadMessageTableFromFile(messageFile, &unused) < 0)
        AfxMessageBox(CString(L"Can't find file: ") + messageFile, MB_OK | MB_ICONERROR);
    else if (!unused.empty())
        acutPrintf(L"\n%s: %ls; it is not used.\n", messageFile.GetString(), unused.c_str());
}

}  // namespace civreb66

AcRx::AppRetCode CCIV_REB66App::On_kInitAppMsg(void* pkt)
{
    const AcRx::AppRetCode rc = AcRxArxApp::On_kInitAppMsg(pkt);
    civreb66::LoadPluginMessages(foundPath_, sizeof foundPath_ / sizeof foundPath_[0], messageFile_);
    return rc;
}

void CCIV_REB66App::KELUACIV_REB66CIV_REB066EXPORT() { civreb66::exportReb66(); }
void CCIV_REB66App::KELUACIV_REB66CIV_REB066IMPORT() { civreb66::importReb66(); }

IMPLEMENT_ARX_ENTRYPOINT(CCIV_REB66App)

// Transparent, and run in the application context.
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_REB66App, KELUACIV_REB66, CIV_REB066EXPORT, CIV_REB066EXPORT, 0x200001, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_REB66App, KELUACIV_REB66, CIV_REB066IMPORT, CIV_REB066IMPORT, 0x200001, NULL)
