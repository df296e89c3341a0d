// The frame of the check report: finds the alignment and profile of the
// current drawing, reads their geometry and writes the header and sections.

#include "check_report.h"

#include <climits>

#include "alignment_data.h"
#include "civ_lib.h"
#include "civil_connection.h"
#include "current_standard.h"
#include "design_limits.h"
#include "design_parameters.h"
#include "lane_table.h"

// input.alignmentHandle and input.standard must be set before the call, because both are read here
// to resolve the category. An empty or non-numeric text in the record becomes 0 through _wtoi and
// _wtof, and LimitSet takes 0 as no limit.
void ReadCheckParameters(const DesignParameterRecord& record, unsigned flags, CheckInput& input)
{
    // An index past the standard's list is reported as an unknown category.
    const std::vector<const wchar_t*>& names =
        input.standard == L"CH" ? SwissRoadTypeNames() : GermanCategoryNames();
    input.category = StoredCategoryIndex(record[kRoadCategory], INT_MAX, input.alignmentHandle, names.front());
    input.roadType = _wtoi(record[kRoadType]);
    input.designSpeed = _wtof(record[kDesignSpeed]);
    input.Lmin = _wtof(record[kLmin]);
    input.Rmin = _wtof(record[kRmin]);
    input.Amin = _wtof(record[kAmin]);
    input.Smax = _wtof(record[kSmax]);
    input.Rminconv = _wtof(record[kRminconv]);
    input.Rminconc = _wtof(record[kRminconc]);
    input.Lrmin = _wtof(record[kLrmin]);
    input.Llmin = _wtof(record[kLlmin]);
    input.Llmax = _wtof(record[kLlmax]);
    input.Smin = _wtof(record[kSmin]);
    input.flags = flags;
    // A limit is switched off by zeroing it, since LimitSet accepts values above 0.001 only. With
    // flags 0x77, for instance, bit 0x08 is clear and Lrmin becomes 0, while bit 0x10 is set and
    // Llmin keeps the record's value.
    if ((flags & 0x08) == 0)
        input.Lrmin = 0.0;
    if ((flags & 0x10) == 0)
        input.Llmin = 0.0;
}

void WriteCheckReport(const CheckInput& input, CheckReport& report)
{
    // The header is written whatever the flags are, so flags of 0 still give a report with a
    // header and no sections.
    WriteReportHeader(input, report);
    if (input.flags & 0x01)
        WriteHorizontalSection(input, report);
    if (input.flags & 0x02)
        WriteVerticalSection(input, report);
    if (input.flags & 0x04)
        WriteCrossFallSection(input, report);
}

namespace {

// Moves heap records from an untyped pointer array into a vector of values. Record must be the
// type the pointers were created with, because the cast from void* is unchecked and delete relies
// on it.
template <class Record>
std::vector<Record> TakeRecords(CPtrArray& array)
{
    std::vector<Record> records;
    for (int i = 0; i < array.GetSize(); ++i) {
        auto* record = static_cast<Record*>(array.GetAt(i));
        records.push_back(*record);
        delete record;
    }
    // The pointers are dangling by now, so the array is emptied before the caller can use it
    // again.
    array.RemoveAll();
    return records;
}

}  // namespace

// Loads a site tree of its own and finds the alignment by handle, so positions in the caller's
// tree play no part. Both outputs are written at the end on every path, which is how a failure
// yields empty results instead of stale ones.
int BuildStandardCheckReport(const wchar_t* alignmentHandle, const wchar_t* profileHandle,
                             const DesignParameterRecord* parameters, CString* reportText,
                             CDWordArray* colourRuns, int checkFlags)
{
    CheckReport report;
    CivilConnection connection(true, true);
    if (connection.Ok() && alignmentHandle != nullptr && parameters != nullptr) {
        CPtrArray sites;
        LoadSitesWithLaneData(&sites);
        CheckInput input;
        CString profileName;
        bool siteless = false;
        for (int s = 0; s < sites.GetSize(); ++s) {
            const auto* site = static_cast<const tsite*>(sites.GetAt(s));
            for (int a = 0; a < site->alignments.GetSize(); ++a) {
                const talignment* alignment = site->alignments.GetAt(a);
                if (alignment->handle == alignmentHandle) {
                    input.siteName = site->name;
                    input.alignmentName = alignment->name;
                    // Only the first site of the tree, index 0, is the group without a site; the
                    // flag is turned into an empty lookup name below.
                    siteless = s == 0;
                }
                for (int p = 0; profileHandle != nullptr && p < alignment->profiles.GetSize(); ++p)
                    if (alignment->profiles.GetAt(p)->handle == profileHandle)
                        profileName = alignment->profiles.GetAt(p)->name;
            }
        }
        // Both names are still empty when no alignment had the handle; then nothing is read and
        // the report stays empty.
        if (!input.siteName.IsEmpty() && !input.alignmentName.IsEmpty()) {
            input.alignmentHandle = alignmentHandle;
            input.standard = g_currentStandard;
            ReadCheckParameters(*parameters, static_cast<unsigned>(checkFlags), input);
            // The first site of the tree holds the alignments of no site; it
            // carries a display name now, which the lookups would not know.
            const CString lookupSite = siteless ? CString() : input.siteName;
            CPtrArray elements;
            kelua_c3d_gethelem(lookupSite, input.alignmentName, &input.startStation, &elements, nullptr);
            input.elements = TakeRecords<taxel>(elements);
            // Without a matching profile the points stay empty, and the report is still written.
            if (!profileName.IsEmpty()) {
                CPtrArray points;
                int kind = 0;
                kelua_c3d_getvelem(lookupSite, input.alignmentName, profileName, &kind, &points);
                input.points = TakeRecords<tvert>(points);
            }
            const std::time_t now = std::time(nullptr);
            // localtime returns a pointer to shared storage, so the result is copied at once; on
            // null, input.when keeps its zeroed fields.
            if (const std::tm* local = std::localtime(&now))
                input.when = *local;
            WriteCheckReport(input, report);
        }
        // The tree can go now, because input holds its own copies of names, elements and points.
        kelua_c3d_relsites(&sites);
    }
    connection.Release();
    if (reportText != nullptr)
        *reportText = report.text;
    if (colourRuns != nullptr) {
        // Clears runs left in the caller's array, whose positions would not fit the new text.
        colourRuns->RemoveAll();
        for (DWORD value : report.runs)
            colourRuns->Add(value);
    }
    return 0;
}
