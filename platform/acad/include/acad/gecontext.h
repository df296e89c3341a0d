#pragma once

#include "acad/getol.h"

// The global tolerance; callers change it and restore it around sensitive work.
struct AcGeContext {
    static AcGeTol gTol;
};
