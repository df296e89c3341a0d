/*
 * Runs a jig's drag on scripted answers instead of mouse moves. drag calls sampler in a loop; the
 * acquire methods a sampler can use go through next, which takes one answer and notes in last_
 * whether it was a sample (marked "~") or final. Samples keep the loop going, a final answer ends
 * it. append then puts the finished entity into model space.
 */
#include <cmath>
#include <numbers>

#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbjig.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "input_queue.h"
#include "text_util.h"

using namespace vantor::host::detail;

// Tries the answer as a point, a number, a keyword and free text, in that order; what fits none is
// rejected and cancels the drag.
AcEdJig::DragStatus AcEdJig::next(AcGePoint3d* point, double* number) {
  const Answer a = promptForAnswer(promptShown_ ? nullptr : prompt_.c_str());
  promptShown_ = true;
  if (a.kind == Answer::kCancel) return kCancel;
  if (a.kind == Answer::kEnter) return kNull;
  std::wstring_view text = a.text;
  // A kText answer is not empty, so its first character can be read.
  const bool sample = text[0] == L'~';
  if (sample) text.remove_prefix(1);
  double p[3];
  if (point && parsePoint(text, p)) {
    *point = AcGePoint3d(p[0], p[1], (controls_ & kAccept3dCoordinates) ? p[2] : 0.0);
    last_ = sample ? Input::kSample : Input::kFinal;
    return kNormal;
  }
  if (number && !sample) {
    if (auto n = parseNumber(text)) {
      *number = *n;
      last_ = Input::kFinal;
      return kNormal;
    }
  }
  last_ = Input::kFinal;
  const InitGet keywords = parseKeywords(0, keywords_.c_str());
  if (auto kw = matchKeyword(keywords, text)) {
    text_ = *kw;
    // The position in the list gives the status: with "Yes No", No returns kKW1 + 1.
    for (size_t i = 0; i < keywords.keywords.size(); ++i)
      if (keywords.keywords[i].second == *kw) return DragStatus(kKW1 + static_cast<int>(i));
  }
  if (controls_ & kAcceptOtherInputString) {
    text_ = std::wstring(text);
    return kOther;
  }
  rejectAnswer(a.text, L"Invalid point.");
  return kCancel;
}

AcEdJig::DragStatus AcEdJig::drag() {
  promptShown_ = false;
  for (;;) {
    // Cleared before each sampler call, so a value left from the last round is not taken for a new
    // answer.
    last_ = Input::kNone;
    const DragStatus s = sampler();
    const bool read = last_ != Input::kNone;
    const bool final = last_ == Input::kFinal || !read;  // a sampler that reads nothing ends the drag
    if (s == kNormal) {
      // Runs for the final answer too, so the entity has its last shape before the drag returns.
      update();
      if (final) return kNormal;
    } else if (s == kNoChange) {
      if (final) return kNormal;
    } else {
      return s;
    }
  }
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point) { return next(&point, nullptr); }

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point, const AcGePoint3d&) {
  return next(&point, nullptr);
}

AcEdJig::DragStatus AcEdJig::acquireDist(double& distance) { return next(nullptr, &distance); }

AcEdJig::DragStatus AcEdJig::acquireDist(double& distance, const AcGePoint3d& basePoint) {
  AcGePoint3d p;
  // NaN marks that no number was typed. From base 0,0,0 the answer "3,4" gives 5, and "7" gives 7.
  double n = std::nan("");
  const DragStatus s = next(&p, &n);
  if (s == kNormal) distance = std::isnan(n) ? basePoint.distanceTo(p) : n;
  return s;
}

AcEdJig::DragStatus AcEdJig::acquireAngle(double& angle) {
  double degrees = 0;
  const DragStatus s = next(nullptr, &degrees);
  if (s == kNormal) angle = degrees * std::numbers::pi / 180.0;
  return s;
}

AcEdJig::DragStatus AcEdJig::acquireAngle(double& angle, const AcGePoint3d& basePoint) {
  AcGePoint3d p(basePoint);
  // A typed number is in degrees, so "90" gives pi/2; a point gives the direction from the base
  // point in radians.
  double degrees = std::nan("");
  const DragStatus s = next(&p, &degrees);
  if (s == kNormal)
    angle = std::isnan(degrees) ? std::atan2(p.y - basePoint.y, p.x - basePoint.x) : degrees * std::numbers::pi / 180.0;
  return s;
}

AcDbObjectId AcEdJig::append() {
  AcDbObjectId id;
  AcDbEntity* ent = entity();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!ent || !db) return id;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return id;
  // The entity is closed only once the database has taken it; after a failure it is left as it
  // was.
  if (space->appendAcDbEntity(id, ent) == Acad::eOk) ent->close();
  space->close();
  return id;
}
