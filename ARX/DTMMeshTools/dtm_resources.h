#pragma once
// The plug-in's resources (DTMMeshTools.rc) and the scope that makes them
// current for a command.

#include "win/ui.h"

HINSTANCE DtmResourceHandle();

class DtmResourceScope {
public:
    DtmResourceScope();
    ~DtmResourceScope();
    DtmResourceScope(const DtmResourceScope&) = delete;
    DtmResourceScope& operator=(const DtmResourceScope&) = delete;
};
