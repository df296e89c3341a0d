// COM: interfaces, GUIDs, HRESULTs, BSTR, VARIANT, SAFEARRAY, the in-process
// COM run time and the RAII helpers.
#pragma once

#include "win/types.h"
#include "win/guid.h"
#include "win/hresult.h"
#include "win/unknwn.h"
#include "win/oleauto.h"
#include "win/combase.h"
#include "win/atlcom.h"
#include "win/oledisp.h"
