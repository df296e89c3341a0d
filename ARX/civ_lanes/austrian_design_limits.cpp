// Austrian design speeds and their limits.

#include "design_limits.h"
#include "design_parameters.h"

namespace {

struct AustrianRow {
    const wchar_t* speed;
    const wchar_t* lmin;
    const wchar_t* rmin;
    const wchar_t* lrmin;
    const wchar_t* rminconv;
    const wchar_t* rminconc;
    const wchar_t* smax;
};

// The speed column is the key of the table. Limits are kept as text because they are copied into
// the record unchanged.
const AustrianRow kRows[] = {
    {L"130", L"72", L"800", L"36", L"15000", L"4500", L"4"},
    {L"120", L"67", L"600", L"33", L"12000", L"3700", L"4.5"},
    {L"110", L"61", L"500", L"31", L"9000", L"3100", L"5"},
    {L"100", L"56", L"400", L"28", L"6500", L"2600", L"6"},
    {L"90", L"50", L"300", L"25", L"4500", L"2100", L"7"},
    {L"80", L"44", L"200", L"22", L"3000", L"1700", L"8"},
    {L"70", L"39", L"130", L"19", L"2000", L"1300", L"9"},
    {L"60", L"30", L"80", L"17", L"1200", L"900", L"10"},
    {L"50", L"20", L"50", L"14", L"700", L"650", L"11"},
    {L"40", L"15", L"30", L"11", L"400", L"400", L"12"},
};

}  // namespace

const SpeedList& AustrianSpeeds()
{
    // The dialog uses a position in this list as its speed index, and the strings must equal those
    // in kRows character for character, or ApplyAustrianLimits finds no row.
    static const SpeedList speeds = {L"130", L"120", L"110", L"100", L"90",
                                     L"80",  L"70",  L"60",  L"50",  L"40"};
    return speeds;
}

void ApplyAustrianLimits(const CString& speed, DesignParameterRecord& record)
{
    // Set before the search, so these two fields are written even when speed is empty or unknown;
    // the six limits below then stay as the caller left them.
    record[kDesignSpeed] = speed;
    record[kSmin] = L"1";
    for (const AustrianRow& row : kRows) {
        // The comparison is by text: "100" yields kRmin 400 and kSmax 6, while "100.0" would match
        // no row.
        if (speed != row.speed)
            continue;
        record[kLmin] = row.lmin;
        record[kRmin] = row.rmin;
        record[kLrmin] = row.lrmin;
        record[kRminconv] = row.rminconv;
        record[kRminconc] = row.rminconc;
        record[kSmax] = row.smax;
        return;
    }
}
