#pragma once
// Message texts of CIV_Report, by number, from "CIV_REPORT.txt".

#include "win/mfc.h"

constexpr const wchar_t* kReportMessageFile = L"CIV_REPORT.txt";
// The context number every caller of the report plug-in passes.
constexpr int kReportContext = 107;

// context is the caller's tag and does not change the result; "*number*"
// when the file lacks the number.
CString GetMsg(int context, int number);

// Numbers of the texts several report files use.
namespace ReportMsg {
constexpr int kRoadwayNotReachable = 3;
constexpr int kCancel = 4;
constexpr int kHelp = 5;
constexpr int kOk = 8;
constexpr int kNoSite = 109;
constexpr int kPickedPoints = 226;
constexpr int kRising = 324;
constexpr int kFalling = 325;
constexpr int kSpiralStart = 329;
constexpr int kSpiralEnd = 330;
constexpr int kArcStart = 331;
constexpr int kArcEnd = 332;
constexpr int kCurveStart = 333;
constexpr int kPvi = 334;
constexpr int kCurveEnd = 335;
constexpr int kGradeChange = 336;
constexpr int kTangentLength = 337;
constexpr int kCrestRadius = 338;
constexpr int kSagRadius = 339;
constexpr int kCurveTangent = 340;
constexpr int kCorridorQuestion = 345;
constexpr int kCorridorTitle = 347;
constexpr int kCorridorQuestionMore = 348;
// Command-line notes where the collection skips what the drawing lacks.
constexpr int kAlignmentNotFound = 360;
constexpr int kAlignmentWithoutElements = 361;
constexpr int kProfileTooShort = 362;
constexpr int kPointNotFound = 363;
constexpr int kOffAlignment = 367;
// Command-line lines of the report commands.
constexpr int kNotWritten = 364;
constexpr int kFolderMissing = 365;
constexpr int kDialogFailed = 366;
// Prompts and boxes of the report commands.
constexpr int kPickAlignment = 110;
constexpr int kNotAnAlignment = 111;
constexpr int kPickProfileOrSurface = 112;
constexpr int kNotATinSurface = 113;
constexpr int kNotAProfile = 342;
constexpr int kSelectPoints = 222;
constexpr int kRemovePoints = 223;
constexpr int kOverwrite = 227;
constexpr int kCannotWrite = 228;
constexpr int kNoFolder = 229;
}  // namespace ReportMsg
