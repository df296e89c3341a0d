// CIV_REB21003: earthwork volumes after REB 21.003.

#include "procedure_command.h"
#include "volume_commands.h"
#include "volume_frame.h"

void Reb21003Command()
{
    RunProcedureCommand(kProcedure21003);
}
