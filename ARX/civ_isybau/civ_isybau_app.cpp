/*
 * Ties the plug-in to AutoCAD: it registers the five commands, passes each on to its function in
 * isybau, and frees the message texts on unload. DocumentLock gives a command body write access to
 * the current document for as long as the object lives.
 */
#include "civ_isybau_app.h"

#include "isybau_messages.h"

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "win/ui.h"

namespace isybau {

DocumentLock::DocumentLock()
{
    AcApDocument* document = acDocManager->curDocument();
    // A missing document or a refused lock leaves locked_ false, and the destructor then unlocks
    // nothing.
    locked_ = document && acDocManager->lockDocument(document, AcAp::kWrite) == Acad::eOk;
}

DocumentLock::~DocumentLock()
{
    if (locked_ && acDocManager->curDocument())
        acDocManager->unlockDocument(acDocManager->curDocument());
}

CWnd* MainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }

}  // namespace isybau

AcRx::AppRetCode CKELUA_civ_isybauApp::On_kUnloadAppMsg(void* pkt)
{
    // The base class handles the unload first and its code is what AutoCAD gets; the messages go
    // after that.
    const AcRx::AppRetCode rc = AcRxArxApp::On_kUnloadAppMsg(pkt);
    ReleaseIsybauMessages();
    return rc;
}

// The entry macro builds the method's name from the group and the global command name, so
// civ_isybau8 and _civ_isybau_importk must together spell this one; renaming either means renaming
// the method.
void CKELUA_civ_isybauApp::civ_isybau8_civ_isybau_importk() { isybau::ImportK(); }
void CKELUA_civ_isybauApp::civ_isybau8_civ_isybau_exportk() { isybau::ExportK(); }
void CKELUA_civ_isybauApp::civ_isybau8_civ_isybau_importlk() { isybau::ImportLk(); }
void CKELUA_civ_isybauApp::civ_isybau8_civ_isybau_exportlk() { isybau::ExportLk(); }
void CKELUA_civ_isybauApp::civ_isybau8_civ_isybau_importh() { isybau::ImportH(); }

IMPLEMENT_ARX_ENTRYPOINT(CKELUA_civ_isybauApp)

ACED_ARXCOMMAND_ENTRY_AUTO(CKELUA_civ_isybauApp, civ_isybau8, _civ_isybau_importk, civ_isybau_importk,
                           ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CKELUA_civ_isybauApp, civ_isybau8, _civ_isybau_exportk, civ_isybau_exportk,
                           ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CKELUA_civ_isybauApp, civ_isybau8, _civ_isybau_importlk, civ_isybau_importlk,
                           ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CKELUA_civ_isybauApp, civ_isybau8, _civ_isybau_exportlk, civ_isybau_exportlk,
                           ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CKELUA_civ_isybauApp, civ_isybau8, _civ_isybau_importh, civ_isybau_importh,
                           ACRX_CMD_TRANSPARENT, NULL)
