#pragma once
// The plug-in's own resources (dialog templates, bitmaps), compiled into the
// module from civ_isybau.rc.

#include "win/types.h"

namespace isybau {

// The module's instance handle, its resources registered on first use.
HINSTANCE PluginInstance();

// Makes the plug-in's resources current for its dialogs for one scope.
class PluginResourceScope {
public:
    PluginResourceScope();
    ~PluginResourceScope();
    PluginResourceScope(const PluginResourceScope&) = delete;
    PluginResourceScope& operator=(const PluginResourceScope&) = delete;
};

}  // namespace isybau
