#include "ru_widening_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "acad/acutads.h"
#include "leading_number.h"
#include "silent_run.h"
#include "support_file.h"
#include "support_file_lines.h"
#include "win/ui.h"

const wchar_t* const kRuSectionNames[RuWideningTable::kSectionCount] = {
    L"Automobil", L"Medosna11-13", L"Medosna13-15", L"Medosna15-18", L"City roads"};

namespace {

constexpr size_t kMaxLineBytes = 2046;

// A silent run reports a missing or unusable table once, not at every
// rebuild: the report said last, until the table is read.
CString g_reportedSilently;

void ReportTableFile(const CString& message)
{
    if (SilentLaneRun::Active()) {
        if (message != g_reportedSilently)
            acutPrintf(L"\n%s\n", message.GetString());
        g_reportedSilently = message;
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
        ReportTableFile(L"Error opening file " + path);
        return false;
    }
    int current = 0;
    std::vector<Row> rows[RuWideningTable::kSectionCount];
    SupportFileLines lines(file);
    bool ended = false;
    bool anyRow = false;
    int lineNumber = 1;
    for (std::wstring text; lines.Next(text, kMaxLineBytes, ended); lineNumber += ended ? 1 : 0) {
        const CString line(text.c_str());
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
        if (std::isfinite(radius) && std::isfinite(value)) {
            rows[current].push_back({radius, value});
            anyRow = true;
        } else {
            acutPrintf(L"\n%s, Zeile %d \"%s\": kein Radius=Verbreiterung in Metern; die Zeile wird \u00fcbergangen.\n",
                       path.GetString(), lineNumber, line.GetString());
        }
    }
    std::fclose(file);
    for (int k = 0; k < RuWideningTable::kSectionCount; ++k)
        StoreRows(table.sections[k], rows[k]);
    // A table in another encoding (EBCDIC, UTF-16 without its mark) holds no
    // row as read: said, rather than no widening without a word.
    if (!anyRow) {
        CString reason = L"die Datei ist leer";
        if (!lines.Empty())
            reason.Format(L"keine Zeile Radius=Verbreiterung in Metern (gelesen als %ls)",
                          vantor::win::TextEncodingName(lines.Encoding()));
        ReportTableFile(path + L": " + reason + L"; ohne Tabelle wird nicht verbreitert.");
    } else {
        g_reportedSilently.Empty();
    }
    return true;
}
