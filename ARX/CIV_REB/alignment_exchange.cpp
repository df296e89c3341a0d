// Alignment import and export (KA40, DA50).

#include "reb_app.h"

namespace civreb {

void importRebAlignment(int) {}
void exportRebAlignment(int) {}

}  // namespace civreb
