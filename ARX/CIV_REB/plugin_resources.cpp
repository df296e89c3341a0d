/*
 * Registers the plug-in's resources once, on the first request for its module handle, and makes
 * that handle AutoCAD's current resource source for as long as a PluginResourceScope lives.
 */
#include "plugin_resources.h"

#include "acad/acdocman.h"
#include "win/modules.h"
#include "win/ui.h"

namespace civreb {

extern const char* const kPluginResourceScript;

HINSTANCE PluginInstance()
{
    static HINSTANCE instance = [] {
        HMODULE self = vantor::win::ModuleFromAddress(reinterpret_cast<const void*>(&PluginInstance));
        vantor::win::ui::AddResources(self, kPluginResourceScript);
        return self;
    }();
    return instance;
}

PluginResourceScope::PluginResourceScope() { acDocManager->pushResourceHandle(PluginInstance()); }

PluginResourceScope::~PluginResourceScope() { acDocManager->popResourceHandle(); }

}  // namespace civreb
