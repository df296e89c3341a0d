#pragma once
// The switches in the drawing that every notifier of the road-design
// plug-ins obeys.

#include "win/mfc.h"

// Families of the switch "AUTOMATION_REACTOR".
constexpr const wchar_t* kLanesFamily = L"KELUA_AK";      // lanes and road widenings
constexpr const wchar_t* kIslandsFamily = L"KELUA_TR";    // islands and corner roundings
constexpr const wchar_t* kSlopeFamily = L"KELUA_VQ";      // slope hatching

// False only when the family's "AUTOMATION_REACTOR" holds exactly "0".
bool AutomationReactorOn(const wchar_t* family);

// Name of the dictionary that holds an alignment's "REACTOR_ENABLED".
CString ReactorSwitchDictionary(const CString& alignmentHandle);

// The alignment's "REACTOR_ENABLED": 1 when missing.
int ReadAlignmentReactorSwitch(const CString& alignmentHandle);
// Writes it, making the dictionary and the xrecord when missing.
void WriteAlignmentReactorSwitch(const CString& alignmentHandle, int value);
// True when alignment reactors rebuild for this alignment (the switch is 1).
inline bool AlignmentReactorEnabled(const CString& alignmentHandle)
{
    return ReadAlignmentReactorSwitch(alignmentHandle) == 1;
}
