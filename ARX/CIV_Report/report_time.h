#pragma once
// The date and time the report headers show, read once per file.

#include <optional>

struct ReportTime {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = -1;
    int minute = -1;
    int second = -1;
};

// The local time now; day, month and year 0 and the time parts -1 when it
// cannot be read. A fixed time (FixReportTime, or VANTOR_REPORT_TIME as
// "YYYY-MM-DD hh:mm:ss" in the environment) is answered instead, so that
// tests and scripted runs write the same bytes every time.
ReportTime ReadReportTime();

// nullopt goes back to the clock (or the environment's time).
void FixReportTime(std::optional<ReportTime> time);
