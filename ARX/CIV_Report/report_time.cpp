/*
 * Answers the time for the report headers from the first source that has one: the fixed time, then
 * a well-formed environment value, then the local clock. Nothing but the fixed time is kept
 * between calls.
 */
#include "report_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::optional<ReportTime>& fixedTime()
{
    static std::optional<ReportTime> time;
    return time;
}

std::optional<ReportTime> environmentTime()
{
    const char* text = std::getenv("VANTOR_REPORT_TIME");
    if (text == nullptr)
        return std::nullopt;
    ReportTime t;
    char rest = 0;
    // The last %c catches text after the seconds: the count is then 7, and it is below 6 when a
    // part is missing.
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second, &rest) != 6)
        return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 60)
        return std::nullopt;
    return t;
}

}  // namespace

ReportTime ReadReportTime()
{
    if (fixedTime())
        return *fixedTime();
    if (const auto t = environmentTime())
        return *t;
    ReportTime out;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
        return out;
    out.day = local.tm_mday;
    // tm_mon counts from 0 and tm_year from 1900: 5 and 124 give June 2024.
    out.month = local.tm_mon + 1;
    out.year = local.tm_year + 1900;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    return out;
}

void FixReportTime(std::optional<ReportTime> time)
{
    fixedTime() = time;
}
