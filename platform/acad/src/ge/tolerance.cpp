/*
 * Defines the static, default-constructed tolerance that AcGeContext holds.
 */
#include "acad/gecontext.h"

AcGeTol AcGeContext::gTol;
