/*
 * Registers a module's resource script unless the resource layer already holds the module, and
 * pushes or pops its handle through the document manager.
 */
#include "module_resources.h"

#include "acad/acdocman.h"
#include "win/ui.h"

HINSTANCE RegisterModuleResources(HINSTANCE module, const char* script)
{
    if (!vantor::win::ui::GetResourceSet(module))
        vantor::win::ui::AddResources(module, script);
    return module;
}

void PushResourceModule(HINSTANCE module) { acDocManager->pushResourceHandle(module); }

void PopResourceModule() { acDocManager->popResourceHandle(); }
