#include "lanes_commands.h"

void LanesCommand() {}
