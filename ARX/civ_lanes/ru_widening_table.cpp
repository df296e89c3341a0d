#include "ru_widening_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "acad/acutads.h"
#include "leading_number.h"
#include "silent_run.h"
#include "support_file.h"
#include "wide_text.h"
#include "win/ui.h"

const wchar_t* const kRuSectionNames[RuWideningTable::kSectionCount] = {
    L"Automobil", L"Medosna11-13", L"Medosna13-15", L"Medosna15-18", L"City roads"};

namespace {

constexpr int kMaxLineBytes = 2046;

// A silent run reports a missing table once, not at every rebuild.
bool g_reportedSilently = false;

void ReportMissingFile(const CString& path)
{
    const CString message = L"Error opening file " + path;
    if (SilentLaneRun::Active()) {
        if (!g_reportedSilently)
            acutPrintf(L"\n%s\n", message.GetString());
        g_reportedSilently = true;
        return;
    }
    AfxMessageBox(message, MB_ICONERROR);
}

struct Row {
    double radius;
    double value;
};

// Descending by radius, rows of one radius in file order: tables come
// descending already, so this is one pass over them.
void StoreRows(RuWideningSection& section, std::vector<Row>& rows)
{
    const auto larger = [](const Row& a, const Row& b) { return a.radius > b.radius; };
    if (!std::is_sorted(rows.begin(), rows.end(), larger))
        std::stable_sort(rows.begin(), rows.end(), larger);
    section.radii.setPhysicalLength(static_cast<int>(rows.size()));
    section.values.setPhysicalLength(static_cast<int>(rows.size()));
    for (const Row& row : rows) {
        section.radii.append(row.radius);
        section.values.append(row.value);
    }
}

}  // namespace

bool LoadRuWideningTable(RuWideningTable& table, const wchar_t* fileName)
{
    for (RuWideningSection& section : table.sections) {
        section.radii.removeAll();
        section.values.removeAll();
    }
    const CString path = FindSupportFile(fileName);
    FILE* file = _wfopen(path, L"rb");
    if (file == nullptr) {
        ReportMissingFile(path);
        return false;
    }
    g_reportedSilently = false;
    int current = 0;
    std::vector<Row> rows[RuWideningTable::kSectionCount];
    char bytes[kMaxLineBytes + 1];
    std::vector<wchar_t> wide(kMaxLineBytes + 1);
    int lineNumber = 0;
    while (std::fgets(bytes, sizeof bytes, file) != nullptr) {
        ++lineNumber;
        AnsiToWide(wide.data(), bytes);
        CString line(wide.data());
        line.TrimRight(L'\n');
        line.TrimRight(L'\r');
        const int open = line.Find(L'[');
        if (open >= 0) {
            const int close = line.Find(L']', open + 1);
            if (close < 0)
                continue;
            const CString name = line.Mid(open + 1, close - open - 1);
            for (int k = 0; k < RuWideningTable::kSectionCount; ++k)
                if (name == kRuSectionNames[k])
                    current = k;
            continue;
        }
        const int equals = line.Find(L'=');
        if (equals < 0)
            continue;
        // Read as typed numbers: "abc=0,5" is no row of radius 0.
        const double radius = FieldNumber(line.Left(equals), {FieldFloor::AboveZero, 1e9});
        const double value = FieldNumber(line.Mid(equals + 1), {FieldFloor::Zero, 1e9});
        if (std::isfinite(radius) && std::isfinite(value))
            rows[current].push_back({radius, value});
        else
            acutPrintf(L"\n%s, Zeile %d \"%s\": kein Radius=Verbreiterung in Metern; die Zeile wird \u00fcbergangen.\n",
                       path.GetString(), lineNumber, line.GetString());
    }
    std::fclose(file);
    for (int k = 0; k < RuWideningTable::kSectionCount; ++k)
        StoreRows(table.sections[k], rows[k]);
    return true;
}
