#pragma once
// Jigs: interactive dragging. Headless, drag() is fed by the scripted input:
//   ~x,y[,z]   a sample: sampler() acquires it and update() runs, then the
//              drag goes on (the preview of a moving cursor)
//   x,y[,z]    the final pick: sampled and updated like a sample, then drag()
//              returns kNormal
//   a keyword  kKW1.. for the jig's keyword list; other text kOther when
//              kAcceptOtherInputString is set
//   (empty)    kNull          *cancel* or no input left: kCancel
// A sampler answering kNoChange or kOther makes drag() read the next line,
// except after the final pick, which always ends the drag.

#include <string>

#include "acad/adesk.h"
#include "acad/dbid.h"
#include "acad/gepnt3d.h"

class AcDbEntity;

class AcEdJig {
 public:
  enum DragStatus {
    kModeless = -17,
    kNoChange = -6,
    kCancel = -4,
    kOther = -3,
    kNull = -1,
    kNormal = 0,
    kKW1 = 1, kKW2, kKW3, kKW4, kKW5, kKW6, kKW7, kKW8, kKW9
  };
  enum UserInputControls {
    kGovernedByOrthoMode = 0x0001,
    kNullResponseAccepted = 0x0002,
    kDontEchoCancelForCtrlC = 0x0004,
    kDontUpdateLastPoint = 0x0008,
    kNoDwgLimitsChecking = 0x0010,
    kNoZeroResponseAccepted = 0x0020,
    kNoNegativeResponseAccepted = 0x0040,
    kAccept3dCoordinates = 0x0080,
    kAcceptMouseUpAsPoint = 0x0100,
    kAnyBlankTerminatesInput = 0x0200,
    kInitialBlankTerminatesInput = 0x0400,
    kAcceptOtherInputString = 0x0800,
    kGovernedByUCSDetect = 0x1000,
    kNoZDirectionOrtho = 0x2000,
    kImpliedFaceForUCSChange = 0x4000,
    kUseBasePointElevation = 0x8000
  };
  enum CursorType { kNoSpecialCursor = -1, kCrosshair = 0, kRectCursor, kRubberBand, kNotRotated, kTargetBox };

  AcEdJig() = default;
  virtual ~AcEdJig() = default;

  DragStatus drag();
  virtual DragStatus sampler() { return kNormal; }
  virtual Adesk::Boolean update() { return Adesk::kTrue; }
  virtual AcDbEntity* entity() const { return nullptr; }
  // Adds entity() to model space of the working database.
  AcDbObjectId append();

  const ACHAR* dispPrompt() const { return prompt_.c_str(); }
  void setDispPrompt(const ACHAR* prompt) { prompt_ = prompt ? prompt : L""; }
  const ACHAR* keywordList() const { return keywords_.c_str(); }
  void setKeywordList(const ACHAR* keywords) { keywords_ = keywords ? keywords : L""; }
  UserInputControls userInputControls() const { return controls_; }
  void setUserInputControls(UserInputControls controls) { controls_ = controls; }
  CursorType specialCursorType() const { return cursor_; }
  void setSpecialCursorType(CursorType cursor) { cursor_ = cursor; }

  DragStatus acquirePoint(AcGePoint3d& point);
  DragStatus acquirePoint(AcGePoint3d& point, const AcGePoint3d& basePoint);
  DragStatus acquireDist(double& distance);
  DragStatus acquireDist(double& distance, const AcGePoint3d& basePoint);
  DragStatus acquireAngle(double& angle);
  DragStatus acquireAngle(double& angle, const AcGePoint3d& basePoint);
  // The keyword or text of the latest kKWn / kOther answer.
  const ACHAR* acquiredText() const { return text_.c_str(); }

 private:
  enum class Input { kNone, kSample, kFinal };
  // Reads one answer; numbers (distances, angles) are final.
  DragStatus next(AcGePoint3d* point, double* number);

  std::wstring prompt_, keywords_, text_;
  UserInputControls controls_ = UserInputControls(0);
  CursorType cursor_ = kCrosshair;
  Input last_ = Input::kNone;
  bool promptShown_ = false;
};
