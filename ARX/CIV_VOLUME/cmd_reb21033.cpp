// CIV_REB21033: earthwork volumes after REB 21.033.

#include "procedure_command.h"
#include "volume_commands.h"
#include "volume_frame.h"

void Reb21033Command()
{
    RunProcedureCommand(kProcedure21033);
}
