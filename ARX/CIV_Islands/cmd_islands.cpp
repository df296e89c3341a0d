// c3d_Islands: a new island through the dialog.

#include "island_dialog.h"
#include "islands_commands.h"
#include "islands_frame.h"

void CmdIslands()
{
    CheckCivil3D();
    RunIslandDialog(0, 0, AcDbHandle());
}
