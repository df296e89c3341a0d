#pragma once
// Marks a lane run without a user (the alignment reactor's rebuild): while one
// is active nothing modal may appear; problems go to the command line.

class SilentLaneRun {
public:
    SilentLaneRun();
    ~SilentLaneRun();
    SilentLaneRun(const SilentLaneRun&) = delete;
    SilentLaneRun& operator=(const SilentLaneRun&) = delete;

    static bool Active();
};
