#pragma once
// Small report data sets for the writer tests, and the fixed clock and
// drive the golden files were laid out with ("R:\" is the test's folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "report_records.h"
#include "report_time.h"
#include "report_writers.h"
#include "test_output.h"
#include "win/paths.h"

namespace report_test {

// A folder per test (CTest runs them side by side), or the one a checking
// script names in VANTOR_WRITER_DIR.
inline std::filesystem::path WriterDir()
{
    const char* chosen = std::getenv("VANTOR_WRITER_DIR");
    const auto dir = chosen != nullptr ? std::filesystem::path(chosen)
                                       : vantor::test::outputDir() / "writers" /
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

inline void UseWriterDrive()
{
    vantor::win::SetDriveRoot(L'R', WriterDir().string());
    FixReportTime(ReportTime{14, 12, 2026, 9, 5, 7});
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string Golden(const std::string& name)
{
    return ReadBytes(std::filesystem::path(VANTOR_TEST_DIR) / "golden" / name);
}

struct RowSpec {
    const wchar_t* label = L"";
    double station = 0;
    double distance = 0;
    double curveX = -1;
    double curveY = 0;
    double grade = 0;
    double profile = 0;
    double slopes[8] = {kNoCrossSlope, 0, 0, 0, 0, 0, 0, 0};
    const wchar_t* notes = L"";
    int horType = -1;
    double horParameter = 0;
    double horLength = 0;
    double horAngle = 0;
    bool onProfile = true;
};

inline void AddRow(GlsData& data, const RowSpec& spec)
{
    auto* row = new tglsRow;
    row->label = spec.label;
    row->station = spec.station;
    row->distance = spec.distance;
    row->curveX = spec.curveX;
    row->curveY = spec.curveY;
    row->gradeLineElevation = spec.grade;
    row->profileElevation = spec.profile;
    row->leftCrossSlope = spec.slopes[0];
    row->rightCrossSlope = spec.slopes[1];
    row->leftWidth = spec.slopes[2];
    row->rightWidth = spec.slopes[3];
    row->leftEdgeRise = spec.slopes[4];
    row->rightEdgeRise = spec.slopes[5];
    row->leftEdgeElevation = spec.slopes[6];
    row->rightEdgeElevation = spec.slopes[7];
    row->notes = spec.notes;
    row->horType = spec.horType;
    row->horParameter = spec.horParameter;
    row->horLength = spec.horLength;
    row->horAngle = spec.horAngle;
    row->onProfile = spec.onProfile;
    data.rows.Add(row);
}

inline void SetRows(CArray<int, int>& list, std::initializer_list<int> rows)
{
    list.RemoveAll();
    for (int row : rows)
        list.Add(row);
}

// Long label and notes, a station cut to 11, spirals both ways, notes with a
// trailing "%", rows without corridor and curve data, a last row past the
// profile's end.
inline void FillTextGls(GlsData& data)
{
    RowSpec r0;
    r0.label = L"A";
    r0.grade = 100;
    r0.profile = 99.5;
    r0.horType = 0;
    r0.horLength = 50;
    AddRow(data, r0);
    RowSpec r1;
    r1.distance = 25;
    r1.notes = L"2.5%";
    r1.horType = 0;
    r1.horLength = 50;
    AddRow(data, r1);
    RowSpec r2{L"TS-LONG1", 1234567.891, 0, 12.34, 0.05, 101.25, 100.125,
               {-2.5, 2.5, 3.5, 3.25, -0.0874, 0.081, 101.163, 101.331}, L"Kuppe R=5000", 2, 120, 60, 1.234};
    AddRow(data, r2);
    RowSpec r3;
    r3.distance = 1234567.5;
    r3.horType = 3;
    r3.horParameter = 120;
    r3.horLength = 60;
    r3.horAngle = 2.5;
    AddRow(data, r3);
    RowSpec r4{L"E", 150, 0, -1, 0, 102, 101, {0, 0, 0, 0, 0, 0, 0, 0}};
    r4.onProfile = false;
    AddRow(data, r4);
    SetRows(data.pviRows, {1});
    SetRows(data.horBoundaryRows, {1, 3});
}

// A notes group of three rows with an empty middle, element groups of one
// and four rows, markup characters in the label and notes, a last row past
// the profile's end.
inline void FillHtmlGls(GlsData& data)
{
    RowSpec r0;
    r0.label = L"<b>&";
    r0.grade = 100;
    r0.profile = 99.5;
    r0.notes = L"a < b";
    r0.horType = 0;
    r0.horLength = 50;
    AddRow(data, r0);
    RowSpec r1;
    r1.distance = 25;
    r1.horType = 1;
    r1.horParameter = 250;
    r1.horLength = 25;
    r1.horAngle = 3.183;
    AddRow(data, r1);
    RowSpec r2{L"TS", 25, 0, 12.34, 0.05, 101.25, 100.125,
               {-2.5, 2.5, 3.5, 3.25, -0.0874, 0.081, 101.163, 101.331}, L"b%", 2, 120, 60, 1.234};
    AddRow(data, r2);
    RowSpec r3;
    r3.distance = 5;
    r3.notes = L"50% voll%";
    r3.horType = 3;
    r3.horParameter = 120;
    r3.horLength = 60;
    r3.horAngle = 2.5;
    AddRow(data, r3);
    RowSpec r4{L"E", 30, 0, -1.00001, 2, 102, 101, {0, 0, 0, 0, 0, 0, 0, 0}};
    r4.onProfile = false;
    AddRow(data, r4);
    SetRows(data.pviRows, {2});
    SetRows(data.horBoundaryRows, {0, 4});
}

inline tsl* NewSection(const wchar_t* name, double station, std::initializer_list<std::pair<double, double>> left,
                       std::initializer_list<std::pair<double, double>> right)
{
    auto* line = new tsl;
    line->name = name;
    line->station = station;
    for (const auto& [offset, z] : left) {
        line->leftPoints.append(AcGePoint3d(0, 0, z));
        line->leftOffsets.append(AcGePoint3d(offset, 0, 0));
    }
    for (const auto& [offset, z] : right) {
        line->rightPoints.append(AcGePoint3d(0, 0, z));
        line->rightOffsets.append(AcGePoint3d(offset, 0, 0));
    }
    return line;
}

// Both sides (the right side starting at the centre point again), no left
// points, no points.
inline void FillSections(SectionList& list, bool firstOnly = false)
{
    list.Add(NewSection(L"QP 1", 10, {{-7.5, 100.25}, {-2.0, 100.5}, {0.0, 100.75}}, {{0.0, 100.75}, {3.0, 100.5}}));
    if (firstOnly)
        return;
    list.Add(NewSection(L"QP 2", 20, {}, {{0.0, 101.0}, {4.25, 12345.125}}));
    list.Add(NewSection(L"QP 3", 30, {}, {}));
}

inline tpoint* NewPoint(unsigned number, double x, double y, double z, const wchar_t* name, const wchar_t* raw,
                        const wchar_t* full, const wchar_t* alignment, double station, double offset)
{
    auto* p = new tpoint;
    p->number = number;
    p->x = x;
    p->y = y;
    p->elevation = z;
    p->name = name;
    p->rawDescription = raw;
    p->fullDescription = full;
    p->alignmentName = alignment;
    p->station = station;
    p->offset = offset;
    return p;
}

// Percent signs, empty texts, markup characters, a character without a
// Windows-1252 byte and a name longer than its column.
inline void FillPoints(PointList& list)
{
    list.Add(NewPoint(7, 1000, 2000.5, 99.125, L"P7", L"BAUM 5%", L"Baum, 100% Eiche", L"Hauptachse", 12.5, -3.25));
    list.Add(NewPoint(12, 1010, 2001, -0.001, L"", L"", L"", L"Hauptachse", 1000, 0));
    list.Add(NewPoint(13, 1, 2, 3, L"\u03A9mega?", L"A&B <i>", L"", L"A Very Long Alignment Name", 1, 4));
}

}  // namespace report_test
