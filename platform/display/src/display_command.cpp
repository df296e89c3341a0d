// DISPLAYIMAGE: the host's display of model space as a picture file.
#include "display/model_space_display.h"

#include "acad/aced.h"
#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "win/paths.h"

#include <stdexcept>
#include <vector>

namespace vantor::display {

void registerHostDrawers();

namespace {

constexpr const wchar_t* kCommandGroup = L"VANTOR_DISPLAY";
constexpr const wchar_t* kCustomDrawModule = L"AeccCustomDraw50";
bool g_customDrawListed = false;

void displayImageCommand()
{
    std::vector<ACHAR> answer(4096);
    if (acedGetString(1, L"\nPicture file (.svg or .png): ", answer.data(), answer.size()) != RTNORM)
        return;
    const std::wstring name = answer.data();
    if (name.empty()) {
        vantor::host::refuseCommand(L"A picture file is needed.");
        return;
    }
    const std::filesystem::path file = vantor::win::NativePath(name);
    std::wstring extension = vantor::win::PathToWide(file.extension());
    for (auto& c : extension)
        c = static_cast<wchar_t>(std::towlower(c));
    if (extension != L".svg" && extension != L".png") {
        vantor::host::refuseCommand(L"The picture file must end in .svg or .png: " + name);
        return;
    }
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    try {
        const gi::Picture picture = drawModelSpace(db);
        const auto layers = layerColors(db);
        if (extension == L".svg")
            writeSvg(picture, layers, file);
        else
            writePng(picture, layers, file);
    } catch (const std::exception&) {
        vantor::host::refuseCommand(L"Cannot write " + name + L".");
        return;
    }
    acutPrintf(L"\n%s written.", name.c_str());
}

} // namespace

void startDisplay()
{
    registerHostDrawers();
    acedRegCmds->addCommand(kCommandGroup, L"DISPLAYIMAGE", L"DISPLAYIMAGE", ACRX_CMD_MODAL, &displayImageCommand);
    // The custom-draw module belongs to the civil product.
    if (vantor::civil::civilLayerRunning() && !g_customDrawListed) {
        vantor::host::registerHostApplication(kCustomDrawModule);
        g_customDrawListed = true;
    }
}

void stopDisplay()
{
    acedRegCmds->removeGroup(kCommandGroup);
    if (g_customDrawListed) {
        vantor::host::unregisterHostApplication(kCustomDrawModule);
        g_customDrawListed = false;
    }
}

} // namespace vantor::display
