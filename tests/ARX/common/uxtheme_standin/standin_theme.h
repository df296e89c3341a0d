#pragma once
// What the stand-in visual-styles library records and how tests set it up.
// The library exports the library functions under their own names plus the
// two below, which tests reach through GetProcAddress on the same handle.

#include "win/types.h"

struct StandInThemeCall {
    char function[40];
    int part;
    int state;
    RECT rect;
    bool clipGiven;
};

struct StandInThemeSettings {
    BOOL appThemed;
    BOOL themeActive;
    bool hasButtonTheme;
    int contentInset;  // the content area is the bounding rectangle less this on each side
};

// Resets the call log and applies the settings.
typedef void (*PFN_StandInThemeReset)(const StandInThemeSettings* settings);
// The calls since the last reset.
typedef const StandInThemeCall* (*PFN_StandInThemeCalls)(int* count);
