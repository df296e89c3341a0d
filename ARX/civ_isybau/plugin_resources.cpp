/*
 * Embeds the module's resource script under its instance handle and keeps that handle on the
 * document manager's resource stack for as long as a scope object lives.
 */
#include "plugin_resources.h"

#include "acad/acdocman.h"
#include "win/modules.h"
#include "win/ui.h"

namespace isybau {

extern const char* const kPluginResourceScript;

HINSTANCE PluginInstance()
{
    // Looked up by this function's own address, so the handle is that of the module holding this
    // code, not the host's.
    static const HINSTANCE instance =
        vantor::win::ModuleFromAddress(reinterpret_cast<const void*>(&PluginInstance));
    // Registered again after the resource layer was reset (tests do).
    if (!vantor::win::ui::GetResourceSet(instance))
        vantor::win::ui::AddResources(instance, kPluginResourceScript);
    return instance;
}

PluginResourceScope::PluginResourceScope() { acDocManager->pushResourceHandle(PluginInstance()); }

PluginResourceScope::~PluginResourceScope() { acDocManager->popResourceHandle(); }

}  // namespace isybau
