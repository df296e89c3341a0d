/*
 * Reads and writes the drawing's reactor switches through KeluaXrecord; a switch that cannot be
 * read counts as on.
 */
#include "reactor_switches.h"

#include "KeluaXrecord.h"

bool AutomationReactorOn(const wchar_t* family)
{
    KeluaXrecord record(family, L"AUTOMATION_REACTOR", AcDb::kForRead);
    CString text;
    if (!record.Get(1, &text, 0))
        text = L"1";
    // Compared as text, so "00" or an empty value still means on.
    return text != L"0";
}

CString ReactorSwitchDictionary(const CString& alignmentHandle)
{
    return CString(L"KELU_HALIGN_") + alignmentHandle;
}

int ReadAlignmentReactorSwitch(const CString& alignmentHandle)
{
    KeluaXrecord record(ReactorSwitchDictionary(alignmentHandle), L"REACTOR_ENABLED", AcDb::kForRead);
    int value = 1;
    if (!record.Get(90, &value, 0))
        value = 1;
    return value;
}

void WriteAlignmentReactorSwitch(const CString& alignmentHandle, int value)
{
    KeluaXrecord record(ReactorSwitchDictionary(alignmentHandle), L"REACTOR_ENABLED", AcDb::kForWrite);
    record.Set(90, value);
}
