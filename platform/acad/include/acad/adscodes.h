#pragma once
// Result codes of the editor, input and utility functions (acedXxx, acutXxx).

constexpr int RTNONE = 5000;   // no result
constexpr int RTNORM = 5100;   // request succeeded
constexpr int RTERROR = -5001; // function failed; also Enter where a selection was asked
constexpr int RTCAN = -5002;   // user cancelled (Escape)
constexpr int RTREJ = -5003;   // request rejected
constexpr int RTFAIL = -5004;  // link to the host failed
constexpr int RTKWORD = -5005; // a keyword was entered
