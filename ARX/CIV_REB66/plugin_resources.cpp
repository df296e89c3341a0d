/*
 * Finds the module's handle by the address of a function compiled into it and registers the
 * resource script there.
 */
#include "plugin_resources.h"

#include "win/modules.h"

namespace civreb66 {

extern const char* const kPluginResourceScript;

HINSTANCE PluginInstance()
{
    static const HINSTANCE instance =
        vantor::win::ModuleFromAddress(reinterpret_cast<const void*>(&PluginInstance));
    return RegisterModuleResources(instance, kPluginResourceScript);
}

}  // namespace civreb66
