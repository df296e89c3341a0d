/*
 * Holds the fixed table of standard codes that both the check and the message list walk, so the
 * two can't disagree.
 */
#include "lane_standards.h"

const LaneStandard kLaneStandards[11] = {
    {L"A", true},  {L"DEU", true}, {L"ENG", true}, {L"HRV", true}, {L"HUN", true}, {L"POL", true},
    {L"RU", true}, {L"SCG", true}, {L"SLO", true}, {L"CH", true},  {L"CZ", false},
};

bool IsLaneStandard(const CString& code)
{
    for (const LaneStandard& standard : kLaneStandards)
        if (code == standard.code)
            return true;
    return false;
}

CString LaneStandardList()
{
    CString list;
    // The separator goes in front of each code but the first.
    for (const LaneStandard& standard : kLaneStandards)
        list += (list.IsEmpty() ? L"" : L", ") + CString(standard.code);
    return list;
}
