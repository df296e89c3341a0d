#pragma once
// The plug-in's resources: the legend dialog template (legend.rc).

#include "win/ui.h"

// The resource module of the plug-in, registered on first use.
HINSTANCE LegendResourceHandle();

// Makes the plug-in's resources current on the document manager for the
// life of the object.
class LegendResourceScope {
public:
    LegendResourceScope();
    ~LegendResourceScope();
    LegendResourceScope(const LegendResourceScope&) = delete;
    LegendResourceScope& operator=(const LegendResourceScope&) = delete;
};
