#pragma once
// Why a widening or bus bay was not built (or not rebuilt), on the command
// line: the station, the side and the part that does not fit.

#include "widening_msg.h"
#include "widening_outline.h"
#include "win/mfc.h"

// context: kWideningContext or kBusStopContext; side +1 right, -1 left.
// With an element handle the text says that element was not rebuilt and is
// left as it was. A start or end that could not be placed is named by the
// text the user typed for it (typedStart, typedEnd) where there is one.
// A widening whose stored values no widening is built from (the fault from
// StoredWideningFault, StoredBusStopFault) is not rebuilt on its changed
// base: says so, naming it. context: kWideningContext or kBusStopContext.
void ReportNotRebuilt(int context, const CString& elementHandle, const CString& fault);
// A widening or bus bay whose base was erased stays as drawn and follows
// nothing from now on: says so, naming it and the erased base.
void ReportBaseErased(int context, const CString& elementHandle, const CString& baseHandle);

void ReportNotBuilt(int context, const WideningFailure& failure, int side, const CString& elementHandle = CString(),
                    const CString& typedStart = CString(), const CString& typedEnd = CString());
