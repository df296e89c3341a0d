/*
 * Small text and path helpers for the reports: station format, column padding, existence tests and
 * the siteless name test.
 */
#include "report_helpers.h"

#include "report_msg.h"
#include "station_text.h"
#include "win/files.h"

CString FormatStation(double station)
{
    return FormatChainage(station);
}

void PadColumn(int mode, int width, CString text, CString& out)
{
    int length = text.GetLength();
    if (mode == kPadLeft || mode == kPadRight) {
        // Left and right modes cut overlong text to the column; the centring branch below writes
        // it whole.
        if (length > width) {
            text = text.Left(width);
            length = width;
        }
        const CString blanks(L' ', width - length);
        out += mode == kPadLeft ? text + blanks : blanks + text;
        return;
    }
    if (length > width) {
        out += text;
        return;
    }
    // An odd blank goes to the right: width 10 and length 7 give 1 before and 2 after.
    const int lead = (width - length) / 2;
    out += CString(L' ', lead) + text + CString(L' ', width - lead - length);
}

bool FileExists(const wchar_t* path, int mode)
{
    return path != nullptr && _waccess(path, mode) == 0;
}

bool FolderExists(const wchar_t* path)
{
    return path != nullptr && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsSitelessName(const wchar_t* site)
{
    // Null is caught first, so the comparison with the no-site message gets a real string.
    if (site == nullptr || site[0] == L'\0' || site[0] == L'*')
        return true;
    return GetMsg(kReportContext, ReportMsg::kNoSite) == site;
}
