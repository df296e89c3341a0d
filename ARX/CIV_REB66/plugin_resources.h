#pragma once
// The plug-in's own resources (dialog templates, bitmaps), compiled into the
// module from CIV_REB66.rc.

#include "module_resources.h"

namespace civreb66 {

// The module's instance handle, its resources registered on first use.
HINSTANCE PluginInstance();

// Makes the plug-in's resources current for its dialogs for one scope.
using PluginResourceScope = ModuleResourceScope<&PluginInstance>;

}  // namespace civreb66
