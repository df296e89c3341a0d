#include "not_built_report.h"

#include <cmath>

#include "acad/acutads.h"
#include "station_text.h"
#include "widening_frame.h"
#include "widening_msg.h"

namespace {

// A station off the base, or a part that does not fit from the start on, is
// named as the user typed the start; a station that is not finite by what
// it holds.
CString StationNamed(const WideningFailure& failure, const CString& typedStart, const CString& typedEnd)
{
    const CString& typed = failure.part == WideningPart::Start || failure.atStart ? typedStart
                           : failure.part == WideningPart::End ? typedEnd
                                                                : CString();
    if (!typed.IsEmpty())
        return typed;
    // Nothing typed that is no number: an empty field.
    if (std::isnan(failure.station))
        return L"\"\"";
    if (std::isinf(failure.station))
        return failure.station > 0.0 ? L"inf" : L"-inf";
    return FormatChainage(failure.station);
}

}  // namespace

void ReportNotBuilt(int context, const WideningFailure& failure, int side, const CString& elementHandle,
                    const CString& typedStart, const CString& typedEnd)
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
    case WideningPart::End: part = 8; break;
    default: break;
    }
    CString text = elementHandle.IsEmpty() ? msg(0) : msg(5) + L" " + elementHandle + L",";
    text += L" " + StationNamed(failure, typedStart, typedEnd) + L", " + msg(side < 0 ? 7 : 6) + L": " + msg(part);
    // Message texts are printed as they stand, never used as a format.
    acutPrintf(L"\n%ls\n", static_cast<const wchar_t*>(text));
}

void ReportNotRebuilt(int context, const CString& elementHandle, const CString& fault)
{
    const unsigned int id = context == kBusStopContext ? 42285 : 42075;
    const CString text = GetWideningMsg(context, id) + L" " + elementHandle + L", " + fault;
    acutPrintf(L"\n%ls\n", static_cast<const wchar_t*>(text));
}

void ReportBaseErased(int context, const CString& elementHandle, const CString& baseHandle)
{
    const unsigned int first = context == kBusStopContext ? 42289 : 42079;
    const CString text = GetWideningMsg(context, first) + L" " + elementHandle + L", " +
                         GetWideningMsg(context, first + 1) + L" " + baseHandle;
    acutPrintf(L"\n%ls\n", static_cast<const wchar_t*>(text));
}
