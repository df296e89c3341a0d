// Bodies of the prism-volume commands. The frame already registers them;
// their computations are not part of this plug-in yet, so each body ends at
// once.

#include "reb_app.h"

void kelua_c3d_prismvol1() {}
void kelua_c3d_prismvol2() {}
