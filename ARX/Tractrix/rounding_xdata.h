#pragma once
// The names under which a rounding lives in the drawing: extended-data keys
// of its entities, the settings dictionary and its entries.

#include "acad/dbhandle.h"
#include "leading_number.h"
#include "win/mfc.h"

// Keys of the main element.
constexpr const wchar_t* kElemType = L"ELEM_TYPE";
constexpr const wchar_t* kRadius = L"RADIUS";
constexpr const wchar_t* kRadiusRatio = L"RADIUS_RATIO";
constexpr const wchar_t* kAngle = L"ANGLE";
constexpr const wchar_t* kAngleRatio = L"ANGLE_RATIO";
constexpr const wchar_t* kInputElem = L"INPUT_ELEM";
constexpr const wchar_t* kInputElemSide = L"INPUT_ELEM_SIDE";
constexpr const wchar_t* kInputElemDir = L"INPUT_ELEM_DIR";
constexpr const wchar_t* kOutputElem = L"OUTPUT_ELEM";
constexpr const wchar_t* kOutputElemSide = L"OUTPUT_ELEM_SIDE";
constexpr const wchar_t* kOutputElemDir = L"OUTPUT_ELEM_DIR";
constexpr const wchar_t* kStartPoint = L"START_POINT";
constexpr const wchar_t* kEndPoint = L"END_POINT";
constexpr const wchar_t* kSubElem = L"SUB_ELEM";
constexpr const wchar_t* kHatchCheck = L"HATCH_CHECK";
constexpr const wchar_t* kHatchColor = L"HATCH_COLOR";
constexpr const wchar_t* kHatchLayer = L"HATCH_LAYER";
constexpr const wchar_t* kC3dSite = L"C3D_SITE";
constexpr const wchar_t* kC3dAlignment = L"C3D_ALIGNMENT";
constexpr const wchar_t* kC3dStyle = L"C3D_ASTYLE";
constexpr const wchar_t* kC3dLabelStyle = L"C3D_ALSTYLE";
constexpr const wchar_t* kLayerKey = L"LAYER";
// Key of the sub-entities.
constexpr const wchar_t* kMainElem = L"MAIN_ELEM";

// ELEM_TYPE texts.
constexpr const wchar_t* kRoundPrefix = L"TR;ROUND;";
constexpr const wchar_t* kTypeGeometry = L"TR;ROUND;GEOMETRY";
constexpr const wchar_t* kTypeCentreMark = L"TR;ROUND;MARK_C";
constexpr const wchar_t* kTypeTangentMark = L"TR;ROUND;MARK_T";
constexpr const wchar_t* kTypeLabel = L"TR;ROUND;LABEL";

// Settings of the roundings in the named-objects dictionary.
constexpr const wchar_t* kSettingsDictionary = L"KELUA_TR";
// Dictionary of the older reactor objects (never made any more).
constexpr const wchar_t* kLegacyReactorStore = L"KELUA_TR_REACTORS";

// The text of a "KELUA_TR" setting (group 1), else the default.
CString ReadRoundingSetting(const wchar_t* key, const wchar_t* fallback);
// The same as a number, read as a typed one (FieldNumber) within limits; a
// missing setting gives fallback, a stored text that is no such number is
// named (dictionary, key, value) and gives fallback too.
double ReadRoundingNumber(const wchar_t* key, double fallback, const FieldLimits& limits);
// The same as a whole number from lo to hi.
int ReadRoundingWhole(const wchar_t* key, int lo, int hi, int fallback);

// What a radius or ratio of a rounding takes, typed or stored: radii beyond
// 100 km are no rounding of a road's edges.
constexpr FieldLimits kRoundingFieldLimits{FieldFloor::AboveZero, 100000.0};
// The marks' circles and the label: sizes in drawing units before the
// drawing's scale.
constexpr FieldLimits kMarkSizeLimits{FieldFloor::AboveZero, 1000.0};

// Attaches the notifier to both edges that exist and open for write.
void AttachTractrixReactorToEdges(const AcDbHandle& input, const AcDbHandle& output);
