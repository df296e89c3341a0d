#include "reb/repeated_station.h"

namespace reb {

CString StationGivenTwice(double station, const CString& code)
{
    CString text;
    text.Format(L"station %.3f of %s is given twice", station, code.GetString());
    return text;
}

bool RunningNumberFollows(int next, int last) { return next > last || (last == 99 && next == 0); }

}  // namespace reb
