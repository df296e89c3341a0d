#pragma once
// The design standards' tables: the road categories (or road types) with
// their design speeds, and the limits a choice gives. Each Apply function
// writes the choice and its limits into a record whose computed fields were
// emptied before; a dash of a table leaves its field empty.

#include <vector>

#include "civ_records.h"

using SpeedList = std::vector<const wchar_t*>;

// ---- Germany ("DEU"): 18 categories "A I" .. "E VI".
constexpr int kGermanCategoryCount = 18;
const std::vector<const wchar_t*>& GermanCategoryNames();
// The speeds of a category (empty outside 0 .. 17).
const SpeedList& GermanSpeeds(int category);
// Message of the category's group: 65004 (A I .. B II), 65012 (B III .. C IV),
// 65013 (D III .. E VI, and negative indexes), 19440 beyond.
int GermanGroupMessage(int category);
void ApplyGermanLimits(int category, const CString& speed, DesignParameterRecord& record);

// ---- Austria ("A"): the limits follow the design speed alone.
const SpeedList& AustrianSpeeds();
void ApplyAustrianLimits(const CString& speed, DesignParameterRecord& record);

// ---- Switzerland ("CH"): road type, locality, separation and speed.
enum SwissRoadType { kSwissHLS = 0, kSwissHVS = 1, kSwissVS = 2 };
enum SwissLocality { kAusserorts = 0, kInnerorts = 1 };
const std::vector<const wchar_t*>& SwissRoadTypeNames();
const std::vector<const wchar_t*>& SwissLocalityNames();
const std::vector<const wchar_t*>& SwissSeparationNames();
// Empty for VS inside built-up areas, which the standard does not allow.
const SpeedList& SwissSpeeds(int locality, int roadType);
// The road-type text of the report header ("... - Innerorts"), empty for an
// unknown road type.
CString SwissRoadTypeText(int roadType, int locality);
// speed may be empty (no allowed speed): the record then gets none.
void ApplySwissLimits(int roadType, int locality, int separation, const CString& speed,
                      DesignParameterRecord& record);
