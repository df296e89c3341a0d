#pragma once
// The user's widening table of the Russian standard ("aro_razsru.dat").

#include "acad/gearray.h"
#include "win/mfc.h"

struct RuWideningSection {
    AcArray<double> radii = AcArray<double>(0, 8);   // descending
    AcArray<double> values = AcArray<double>(0, 8);  // widening at the radius of the same index
};

struct RuWideningTable {
    static constexpr int kSectionCount = 5;
    RuWideningSection sections[kSectionCount];
};

// Header texts of the sections, in section order.
extern const wchar_t* const kRuSectionNames[RuWideningTable::kSectionCount];

constexpr const wchar_t* kRuWideningFileName = L"aro_razsru.dat";

// Reads the file (found on the support path, else in the current folder) into
// table, in the encoding of its byte-order mark, else Windows-1252. When it
// cannot be opened, or holds no row as read, the table stays empty and the
// failure is shown: a message box, or, during a silent lane run, one
// command-line line. Returns false when the file could not be opened.
bool LoadRuWideningTable(RuWideningTable& table, const wchar_t* fileName = kRuWideningFileName);
