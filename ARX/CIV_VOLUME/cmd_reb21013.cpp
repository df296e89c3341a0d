// CIV_REB21013: earthwork volumes after REB 21.013.

#include "procedure_command.h"
#include "volume_commands.h"
#include "volume_frame.h"

void Reb21013Command()
{
    RunProcedureCommand(kProcedure21013);
}
