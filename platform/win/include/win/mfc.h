// Everything of the framework stand-in except COM (win/com.h) and the
// windows and dialogs (win/ui*.h).
#pragma once

#include "win/types.h"
#include "win/error.h"
#include "win/codepage.h"
#include "win/text.h"
#include "win/crt.h"
#include "win/cobject.h"
#include "win/cstring.h"
#include "win/position.h"
#include "win/carray.h"
#include "win/clist.h"
#include "win/cmap.h"
#include "win/paths.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/shell.h"
#include "win/global_memory.h"
#include "win/clipboard.h"
#include "win/system.h"
