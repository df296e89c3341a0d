// Entry point of the surface annotation plug-in: it lives only with the
// host's custom-draw module, through which every TIN surface is drawn with
// its annotation; the two commands and DtmDepth come with the load.

#include "acad/arxapp.h"
#include "acad/edcommand.h"
#include "acad/rxdlinkr.h"
#include "display/AeccCustomDraw.h"
#include "dtm_commands.h"
#include "triangle_annotation.h"

namespace {

constexpr const wchar_t* kCustomDrawModule = L"AeccCustomDraw50";

// The module's application object lives as long as the plug-in is in the
// process; loads and unloads only (un)register the callback.
struct CustomDrawApp {
    AeccCustomDrawApp storage;
    CustomDrawApp() { AeccCustomDrawAppCreate(&storage, L"DTM_TOOLS_App"); }
    ~CustomDrawApp() { AeccCustomDrawAppDestroy(&storage); }
} g_customDraw;

}  // namespace

class CDTMMeshToolsApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kInitAppMsg(pkt);
        if (!acrxLoadModule(kCustomDrawModule, false, false))
            return AcRx::kRetError;
        AeccCustomDrawAppRegisterCallback(&g_customDraw.storage, &DrawTriangleAnnotation);
        acedRegCmds->addCommand(kDtmCommandGroup, L"DTMTRIANGLEANNOTATION", L"DGMDREIECKSBESCHRIFTUNG", 0,
                                &CmdDtmTriangleAnnotation);
        acedRegCmds->addCommand(kDtmCommandGroup, L"DTMDEPTH", L"DGMTIEFEN", 0, &CmdDtmDepth);
        return rc;
    }

    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kUnloadAppMsg(pkt);
        // The callback goes before the module that calls it.
        AeccCustomDrawAppUnregisterCallback(&g_customDraw.storage);
        acrxUnloadModule(kCustomDrawModule);
        acedRegCmds->removeGroup(kDtmCommandGroup);
        return rc;
    }

    static int ads_DtmDepth()
    {
        LispDtmDepth();
        return RTNORM;
    }
};

IMPLEMENT_ARX_ENTRYPOINT(CDTMMeshToolsApp)

ACED_ADSSYMBOL_ENTRY_AUTO(CDTMMeshToolsApp, DtmDepth, false)
