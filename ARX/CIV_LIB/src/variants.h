#pragma once
// Points as the host's automation takes them: a VARIANT holding an array of
// three doubles. The caller clears it.

#include "win/oleauto.h"

namespace civlib {

VARIANT pointVariant(double x, double y, double z = 0.0);

}  // namespace civlib
