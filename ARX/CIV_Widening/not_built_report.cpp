#include "not_built_report.h"

#include "acad/acutads.h"
#include "station_text.h"
#include "widening_frame.h"
#include "widening_msg.h"

void ReportNotBuilt(int context, const WideningFailure& failure, int side, const CString& elementHandle)
{
    if (failure.part == WideningPart::None)
        return;
    // The same texts stand in both message files, the bus bay's 210 further on.
    const unsigned int first = context == kBusStopContext ? 42280 : 42070;
    const auto msg = [&](unsigned int offset) { return GetWideningMsg(context, first + offset); };
    unsigned int part = 1;
    switch (failure.part) {
    case WideningPart::Opening: part = 2; break;
    case WideningPart::Straight: part = 3; break;
    case WideningPart::Closing: part = 4; break;
    default: break;
    }
    CString text = elementHandle.IsEmpty() ? msg(0) : msg(5) + L" " + elementHandle + L",";
    text += L" " + FormatChainage(failure.station) + L", " + msg(side < 0 ? 7 : 6) + L": " + msg(part);
    // Message texts are printed as they stand, never used as a format.
    acutPrintf(L"\n%ls\n", static_cast<const wchar_t*>(text));
}
