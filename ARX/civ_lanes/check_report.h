#pragma once
// The design-standard check report: one text with "\n" line ends and colour
// runs beside it (start, end, code in UTF-16 units of the text), checked
// against the limits of an alignment's design-parameter record.

#include <ctime>
#include <vector>

#include "civ_records.h"
#include "win/mfc.h"

// Colour codes of the runs.
enum ReportColour : DWORD { kReportBlue = 1, kReportRed = 2, kReportGreen = 4 };

class CheckReport {
public:
    CString text;
    std::vector<DWORD> runs;  // whole triples

    void Append(const CString& part) { text += part; }
    void AppendColoured(const CString& part, DWORD code);
    // The verdict of a check from its collected violation lines: red with
    // them, green without.
    void AppendVerdict(const CString& violations);
};

// "1+234.500": kilometres, sign, metres with three decimals.
CString FormatStation(double station);

// A value as the report prints it, with three decimals. Limits are compared
// with what the report shows, so that a value shown equal to its limit
// passes wherever the road lies: lengths, radii and grades measured at
// survey coordinates carry rounding in their last digits.
double PrintedValue(double value);

// value below, or above, its limit as the report prints both; a value that
// is not a number is never within its limit.
bool BelowLimit(double value, double limit);
bool AboveLimit(double value, double limit);
// measured within tolerance of required as the report prints both: a
// difference equal to the tolerance passes.
bool WithinTolerance(double measured, double required, double tolerance);

// Everything the sections read: names, geometry, the record's values as
// numbers (limits switched off by the flags already), flags and standard.
struct CheckInput {
    CString siteName;
    CString alignmentName;
    CString alignmentHandle;
    CString standard;
    std::vector<taxel> elements;
    double startStation = 0.0;
    std::vector<tvert> points;
    int category = 0;
    int roadType = 0;
    double designSpeed = 0.0;
    double Lmin = 0.0, Rmin = 0.0, Amin = 0.0, Smax = 0.0, Rminconv = 0.0, Rminconc = 0.0;
    double Lrmin = 0.0, Llmin = 0.0, Llmax = 0.0, Smin = 0.0;
    unsigned flags = 0;
    std::tm when{};
};

// Reads the record's numbers and applies the flags that switch limits off.
void ReadCheckParameters(const DesignParameterRecord& record, unsigned flags, CheckInput& input);

// The header and the sections the flags ask for.
void WriteCheckReport(const CheckInput& input, CheckReport& report);
void WriteReportHeader(const CheckInput& input, CheckReport& report);
void WriteHorizontalSection(const CheckInput& input, CheckReport& report);
void WriteVerticalSection(const CheckInput& input, CheckReport& report);
void WriteCrossFallSection(const CheckInput& input, CheckReport& report);

// The report of the alignment with that handle (and profile, or none) of the
// current drawing; empty text and runs when there is no civil connection or
// no such alignment. Always 0.
int BuildStandardCheckReport(const wchar_t* alignmentHandle, const wchar_t* profileHandle,
                             const DesignParameterRecord* parameters, CString* reportText,
                             CDWordArray* colourRuns, int checkFlags);
