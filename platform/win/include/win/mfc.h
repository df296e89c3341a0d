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
