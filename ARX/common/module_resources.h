#pragma once
// A plug-in's own resources (dialog templates, bitmaps), compiled into its
// module as resource-script text.

#include "win/types.h"

// The module, its resources registered from the script when the resource
// layer does not hold them (on first use, and again after the layer was
// reset, as tests do).
HINSTANCE RegisterModuleResources(HINSTANCE module, const char* script);

void PushResourceModule(HINSTANCE module);
void PopResourceModule();

// Makes the module's resources current for its dialogs for one scope.
template <HINSTANCE (*Module)()>
class ModuleResourceScope {
public:
    ModuleResourceScope() { PushResourceModule(Module()); }
    ~ModuleResourceScope() { PopResourceModule(); }
    ModuleResourceScope(const ModuleResourceScope&) = delete;
    ModuleResourceScope& operator=(const ModuleResourceScope&) = delete;
};
