#pragma once
// A motorway drawing for the report benches with what the report commands
// find around them: the library's connection to the civil objects, the
// writers' message file, a fixed report time, the spreadsheet application
// and an output folder mapped to drive R:.

#include <filesystem>
#include <string>

#include <unistd.h>

#include "acad/hostsession.h"
#include "civ_lib.h"
#include "motorway_road.h"
#include "office/office_servers.h"
#include "report_time.h"
#include "win/paths.h"

class ReportBenchRoad {
public:
    explicit ReportBenchRoad(const vantor_bench::MotorwaySpec& spec) : drawing_(spec)
    {
        kelua_c3d_getAeccObject(&document, &database);
        folder_ = std::filesystem::temp_directory_path() / ("bench_civ_report_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        vantor::win::SetDriveRoot(L'R', folder_.string());
        vantor::host::setSupportPath({VANTOR_REPORT_SOURCE});
        FixReportTime(ReportTime{14, 12, 2026, 9, 5, 7});
        vantor::office::registerSpreadsheetApplication();
    }
    ~ReportBenchRoad()
    {
        vantor::office::revokeSpreadsheetApplication();
        while (kelua_c3d_releaseAeccObject() == 1) {
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ReportBenchRoad(const ReportBenchRoad&) = delete;
    ReportBenchRoad& operator=(const ReportBenchRoad&) = delete;
    const vantor_bench::Motorway& road() const { return drawing_.road(); }

    IAeccDocument* document = nullptr;
    IAeccDatabase* database = nullptr;

private:
    vantor_bench::MotorwayDrawing drawing_;
    std::filesystem::path folder_;
};
