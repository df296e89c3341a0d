/*
 * Turns hexadecimal handles into entity ids and names and back, and answers the entity-selection
 * prompt from typed text. A pick is written as #handle, optionally followed by a blank and a
 * point. acedEntSel splits the two, and entityOfHandle accepts the handle only if it opens as an
 * entity of the working database that is not erased.
 */
#include <string>

#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "input_queue.h"
#include "internal.h"
#include "text_util.h"

namespace vantor::host::detail {

AcDbObjectId entityOfHandle(std::wstring_view hex) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // The digits are checked before AcDbHandle sees them; 16 hex digits are the most a 64-bit handle
  // can have.
  if (!db || hex.empty() || hex.size() > 16 || hex.find_first_not_of(L"0123456789abcdefABCDEF") != hex.npos)
    return {};
  const std::wstring text(hex);
  AcDbObjectId id;
  if (db->getAcDbObjectId(id, false, AcDbHandle(text.c_str())) != Acad::eOk || !id.isValid() || id.isErased())
    return {};
  AcDbEntity* ent = nullptr;  // entities only: the host picks nothing else
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return {};
  ent->close();
  return id;
}

bool entityNameFromHandle(std::wstring_view hex, ads_name out) {
  const AcDbObjectId id = entityOfHandle(hex);
  return !id.isNull() && acdbGetAdsName(*reinterpret_cast<ads_name*>(out), id) == Acad::eOk;
}

std::wstring handleOfId(AcDbObjectId id) {
  // Room for 16 hex digits and the terminator.
  ACHAR buf[17] = L"0";
  id.handle().getIntoAsciiBuffer(buf, 17);
  return buf;
}

std::wstring handleOfEntityName(const ads_name name) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return L"0";
  return handleOfId(id);
}

}  // namespace vantor::host::detail

using namespace vantor::host::detail;

int acedEntSel(const ACHAR* prompt, ads_name entres, ads_point ptres) {
  takeInitGet();
  const Answer a = promptForAnswer(prompt ? prompt : L"\nSelect object: ");
  if (a.kind == Answer::kCancel) return RTCAN;
  if (a.kind == Answer::kEnter) return RTERROR;
  std::wstring_view text = a.text;
  double pick[3] = {0, 0, 0};
  if (text[0] != L'#') {
    // A bare point is a pick in empty space, so it gives RTERROR without a rejection message.
    if (parsePoint(text, pick)) return RTERROR;  // a point that hits nothing
    rejectAnswer(a.text, L"Select an object (#handle).");
    return RTCAN;
  }
  const size_t blank = text.find_first_of(L" \t");
  // For "#2A 1,2" the blank is at 3, so two characters from index 1 give "2A". Without a point,
  // pick stays 0,0,0.
  const std::wstring_view handle = text.substr(1, blank == text.npos ? text.npos : blank - 1);
  if (blank != text.npos && !parsePoint(trim(text.substr(blank)), pick)) {
    rejectAnswer(a.text, L"Invalid pick point.");
    return RTCAN;
  }
  const AcDbObjectId id = entityOfHandle(handle);
  if (id.isNull()) {
    rejectAnswer(a.text, L"No object #" + std::wstring(handle) + L" in the drawing (no such handle, or erased).");
    return RTCAN;
  }
  acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), id);
  if (ptres)
    for (int i = 0; i < 3; ++i) ptres[i] = pick[i];
  return RTNORM;
}
