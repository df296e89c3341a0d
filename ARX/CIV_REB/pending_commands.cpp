// Bodies of the point, surface and prism-volume commands. The frame already
// registers them; their exchange and computations are not part of this
// plug-in yet, so each body ends at once.

#include "reb_app.h"

void kelua_civ_reb045import() {}
void kelua_civ_reb045export() {}
void kelua_c3d_prismvol1() {}
void kelua_c3d_prismvol2() {}

namespace civreb {

void ExportRebSurface() {}

}  // namespace civreb
