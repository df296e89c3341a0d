/*
 * Makes the program's resources current, then runs the main dialog once and keeps whether it
 * updated the deployment. The resources must come first, since the dialog loads its icon from them
 * when it is built.
 */
#include "civ_deploy.h"

#include <string_view>

#include "civ_deploy_dlg.h"

// Generated from civ_deploy.rc by the build.
std::string_view CivDeployResourceScript();

void UseDeployResources()
{
    constexpr const wchar_t* kModuleName = L"civ_deploy_res";
    // A module already registered is used again, so a second call does not register it twice.
    HINSTANCE module = vantor::win::ui::FindResourceModule(kModuleName);
    if (!module)
        module = vantor::win::ui::RegisterResourceModule(kModuleName, CivDeployResourceScript());
    AfxSetResourceHandle(module);
}

bool Cciv_deployApp::InitInstance(const char* programPath)
{
    UseDeployResources();
    Cciv_deployDlg dialog(programPath);
    updated_ = dialog.DoModal() == IDOK && dialog.updated;
    return false;
}
