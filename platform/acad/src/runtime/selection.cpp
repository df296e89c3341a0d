/*
 * Keeps selection sets and the pickfirst selection, and implements the acedSS functions on them.
 * acedSSGet parses the filter list into a tree, gathers candidate ids from the drawing, the
 * pickfirst selection or typed handles, filters them and stores the rest as a numbered set. The
 * caller holds that number in an ads_name, and the other functions look the set up by it. For mode
 * X, a filter that requires a plain application name starts from the database's index of extended
 * data instead of walking both spaces.
 */
#include <algorithm>
#include <map>
#include <unordered_set>
#include <memory>
#include <string>
#include <vector>

#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "input_queue.h"
#include "../db/entity_positions.h"
#include "../db/internal.h"
#include "../dxf/dxf_io.h"
#include "internal.h"
#include "text_util.h"
#include "wildcard.h"

namespace vantor::host::detail {

namespace {

using Ids = std::vector<AcDbObjectId>;

// Sets are keyed by the number stored in the first element of an ads_name. Numbers start at 1 and
// only rise, so a freed set's name does not come to mean a newer set, and 0 can stand for no set.
struct Selection {
  std::map<Adesk::Int64, Ids> sets;
  Adesk::Int64 next = 1;
  Ids pickfirst;
};

Selection& selection() {
  static Selection s;
  return s;
}

// The pointer leads into the map and stays good while other sets are added or freed, but not once
// this set itself is freed.
Ids* setOf(const ads_name name) {
  if (!name) return nullptr;
  auto it = selection().sets.find(name[0]);
  return it == selection().sets.end() ? nullptr : &it->second;
}

void newSet(Ids ids, ads_name out) {
  const Adesk::Int64 key = selection().next++;
  selection().sets[key] = std::move(ids);
  out[0] = key;
  out[1] = 0;
}

// ---- Filter lists
struct Filter {
  // A node passes when all, at least one, exactly one or none of its parts pass, for the first
  // four kinds. kTest compares one group code and kXData requires its application names. The
  // default, kAll without parts, passes everything, which is what an absent filter parses to.
  enum Kind { kAll, kAny, kOne, kNone, kTest, kXData } kind = kAll;
  int code = 0;
  std::wstring text;
  int number = 0;
  std::vector<std::wstring> apps;
  std::vector<Filter> parts;
};

// Reads the items up to the closing operator (or the end); false on a bad list.
bool parseFilter(const resbuf*& rb, Filter& into, std::wstring_view closing) {
  // rb is a reference shared with the nested calls, so after a group the outer level goes on
  // behind its closing operator. The items -4 "<OR", 0 "LINE", 0 "ARC", -4 "OR>" become one kAny
  // part holding two tests.
  while (rb) {
    if (rb->restype == -4) {
      const std::wstring op = upper(rb->resval.rstring ? rb->resval.rstring : L"");
      rb = rb->rbnext;
      // Only the closing operator of the innermost open group is accepted; any other falls through
      // the tests below and makes the list invalid.
      if (!closing.empty() && op == closing) return true;
      Filter group;
      std::wstring close;
      if (op == L"<AND") group.kind = Filter::kAll, close = L"AND>";
      else if (op == L"<OR") group.kind = Filter::kAny, close = L"OR>";
      else if (op == L"<XOR") group.kind = Filter::kOne, close = L"XOR>";
      else if (op == L"<NOT") group.kind = Filter::kNone, close = L"NOT>";
      else return false;
      if (!parseFilter(rb, group, close)) return false;
      into.parts.push_back(std::move(group));
      continue;
    }
    if (rb->restype == -3) {
      Filter x;
      x.kind = Filter::kXData;
      // Takes just the run of application names. Any other extended data item ends the run,
      // returns to the outer loop and is refused there as an unsupported code.
      for (rb = rb->rbnext; rb && rb->restype == 1001; rb = rb->rbnext)
        x.apps.push_back(rb->resval.rstring ? rb->resval.rstring : L"");
      into.parts.push_back(std::move(x));
      continue;
    }
    Filter t;
    t.kind = Filter::kTest;
    t.code = rb->restype == RTDXF0 ? 0 : rb->restype;
    // Only entity type, layer and color can be tested. Another code rejects the whole list, as
    // ignoring it would select more than was asked for.
    if (t.code == 0 || t.code == 8) t.text = rb->resval.rstring ? rb->resval.rstring : L"";
    else if (t.code == 62) t.number = rb->resval.rint;
    else return false;
    into.parts.push_back(std::move(t));
    rb = rb->rbnext;
  }
  // Running out of items is correct only at the top level; inside a group it means the closing
  // operator is absent.
  return closing.empty();
}

bool hasXData(const AcDbEntity* ent, const std::wstring& pattern) {
  // A plain name needs only the stored application names, not a copy of
  // the data: selections over large drawings test every entity.
  if (pattern.find_first_of(L"#@.*?~[]`,") == std::wstring::npos) {
    if (const AcDbObject::Extras* extras = ent->extrasIfAny())
      for (const auto& app : extras->xdata)
        if (vantor::db::iequals(app.app, pattern)) return true;
    return false;
  }
  resbuf* all = ent->xData(nullptr);
  bool found = false;
  // The loop stops through found rather than a return, so the copied list is released on both
  // results.
  for (const resbuf* rb = all; rb && !found; rb = rb->rbnext)
    if (rb->restype == 1001 && rb->resval.rstring && wildcardMatch(rb->resval.rstring, pattern)) found = true;
  acutRelRb(all);
  return found;
}

// The kind a filter's group 0 sees: ellipses and splines, which the platform
// keeps as filed, are to a selection what they are in the host.
const ACHAR* kindName(const AcDbEntity* ent) {
  if (const AcDbProxyEntity* filed = AcDbProxyEntity::cast(ent);
      filed && vantor::dxf::isFixedDxfName(filed->originalDxfName()))
    return filed->originalDxfName();
  return ent->isA()->dxfName() ? ent->isA()->dxfName() : L"";
}

bool matches(const Filter& f, const AcDbEntity* ent) {
  switch (f.kind) {
    case Filter::kTest:
      if (f.code == 0) return wildcardMatch(kindName(ent), f.text);
      if (f.code == 8) {
        ACHAR* layer = ent->layer();
        // layer() hands over a string that must be released, so the result is kept until after
        // acutDelString.
        const bool ok = wildcardMatch(layer ? layer : L"", f.text);
        acutDelString(layer);
        return ok;
      }
      // Only code 62 gets here, because parseFilter accepts no codes but 0, 8 and 62.
      return ent->colorIndex() == f.number;
    case Filter::kXData:
      for (const auto& app : f.apps)
        if (!hasXData(ent, app)) return false;
      return true;
    case Filter::kAll:
      for (const auto& p : f.parts)
        if (!matches(p, ent)) return false;
      return true;
    case Filter::kAny:
      for (const auto& p : f.parts)
        if (matches(p, ent)) return true;
      return false;
    case Filter::kOne: {
      int n = 0;
      // No early exit: a second match has to be counted, since it makes the XOR fail.
      for (const auto& p : f.parts) n += matches(p, ent) ? 1 : 0;
      return n == 1;
    }
    case Filter::kNone:
      for (const auto& p : f.parts)
        if (matches(p, ent)) return false;
      return true;
  }
  return false;
}

// Keeps the order of ids; an entity that cannot be opened for reading is left out.
Ids applyFilter(const Ids& ids, const Filter& f) {
  Ids out;
  for (const auto& id : ids) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) continue;
    if (matches(f, ent)) out.push_back(id);
    ent->close();
  }
  return out;
}

Ids entitiesOf(AcDbDatabase* db, AcDbObjectId blockId) {
  Ids out;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return out;
  for (const auto& id : block->entityIds())
    if (id.isValid() && !id.isErased()) out.push_back(id);
  block->close();
  (void)db;
  return out;
}

// These must be the same characters hasXData looks for, or the index and the test of single
// entities would disagree about a name. A comma counts as well, because it separates alternatives
// in a pattern.
bool plainAppName(const std::wstring& app) { return app.find_first_of(L"#@.*?~[]`,") == std::wstring::npos; }

// The plain application names an entity must carry to pass f.
void requiredApps(const Filter& f, std::vector<const std::wstring*>& out) {
  // Only XDATA nodes reached through AND groups count: under OR, XOR or NOT an entity may pass
  // without carrying the name. The pointers refer to strings inside f, which must outlive them.
  if (f.kind == Filter::kXData) {
    for (const auto& app : f.apps)
      if (plainAppName(app)) out.push_back(&app);
  } else if (f.kind == Filter::kAll) {
    for (const auto& p : f.parts) requiredApps(p, out);
  }
}

// True when f asks for nothing but plain application names, which the index answers.
bool onlyPlainApps(const Filter& f) {
  // One wildcard name or one type, layer or color test makes this false, and acedSSGet then runs
  // the full filter over the candidates from the index.
  if (f.kind == Filter::kXData) return std::all_of(f.apps.begin(), f.apps.end(), plainAppName);
  if (f.kind != Filter::kAll) return false;
  return std::all_of(f.parts.begin(), f.parts.end(), onlyPlainApps);
}

// The entities of model and paper space that carry the application, in the order a walk
// of both spaces meets them; false when the filter requires no application by name.
bool entitiesCarryingRequiredApp(const Filter& f, Ids& out) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return false;
  std::vector<const std::wstring*> apps;
  requiredApps(f, apps);
  // False sends acedSSGet to the walk of the whole drawing; true means out is the complete
  // candidate list, even when it is empty.
  if (apps.empty()) return false;
  std::vector<const AcDbDatabase::Impl::StubSet*> sets;
  for (const std::wstring* app : apps) {
    const auto* these = db->impl().xdataOwnersOf(*app);
    if (!these) return true;  // nobody carries it: nothing passes
    sets.push_back(these);
  }
  // Smallest set first, since the loop visits its members and only looks them up in the others:
  // with 10 and 100000 owners, 10 are visited.
  std::sort(sets.begin(), sets.end(), [](const auto* a, const auto* b) { return a->size() < b->size(); });
  const AcDbDatabase::Impl::StubSet* owners = sets.front();
  const AcDbObjectId spaces[] = {db->modelSpaceId(), db->paperSpaceId()};
  Ids inSpace[2];
  for (AcDbStub* stub : *owners) {
    const AcDbObjectId id(stub);
    // Owners of extended data need not be entities, so anything that does not cast to one is
    // skipped.
    if (!id.isValid() || id.isErased() || !AcDbEntity::cast(stub->object)) continue;
    if (!std::all_of(sets.begin() + 1, sets.end(), [&](const auto* set) { return set->count(stub) != 0; })) continue;
    // Entities inside other block definitions match neither space and drop out, as they would in a
    // walk of the two.
    for (int space = 0; space < 2; ++space)
      if (stub->object->ownerId() == spaces[space]) inSpace[space].push_back(id);
  }
  // The index has no drawing order, so each entity is paired with its space and its position
  // there. Sorting by that pair puts all of model space first: (0, 7) comes before (1, 0).
  std::vector<std::pair<std::pair<int, size_t>, AcDbObjectId>> placed;
  for (int space = 0; space < 2; ++space) {
    const auto* block = vantor::db::peek<AcDbBlockTableRecord>(spaces[space]);
    if (!block || inSpace[space].empty()) continue;
    const std::vector<size_t> at = vantor::db::entityPositions(*block, inSpace[space]);
    for (size_t i = 0; i < at.size(); ++i)
      if (at[i] != size_t(-1)) placed.push_back({{space, at[i]}, inSpace[space][i]});
  }
  std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& p : placed) out.push_back(p.second);
  return true;
}

Ids wholeDrawing() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return {};
  Ids ids = entitiesOf(db, db->modelSpaceId());
  for (const auto& id : entitiesOf(db, db->paperSpaceId())) ids.push_back(id);
  return ids;
}

// The user's picks: handles separated by blanks.
int pickEntities(const ACHAR* prompt, Ids& out) {
  const Answer a = promptForAnswer(prompt);
  if (a.kind == Answer::kCancel) return RTCAN;
  // Enter alone is a normal end with nothing picked; acedSSGet then finds no ids and returns
  // RTERROR.
  if (a.kind == Answer::kEnter) return RTNORM;
  size_t pos = 0;
  const std::wstring& text = a.text;
  // Scripts pick hundreds of thousands of handles at once: duplicates are found by hash.
  std::unordered_set<AcDbObjectId> picked(out.begin(), out.end());
  while (pos < text.size()) {
    // The min turns "no further blank" into the end of the text. For "#1F #20" the first word ends
    // at 3 and the next starts at 4.
    const size_t end = std::min(text.find_first_of(L" \t", pos), text.size());
    const std::wstring_view word = std::wstring_view(text).substr(pos, end - pos);
    pos = text.find_first_not_of(L" \t", end);
    if (pos == text.npos) pos = text.size();
    if (word.size() < 2 || word[0] != L'#') {
      rejectAnswer(text, L"Select objects by handle (#1F #20 ...).");
      return RTCAN;
    }
    const AcDbObjectId id = entityOfHandle(word.substr(1));
    // A handle that names nothing is a typing error: taken silently, the
    // command would go on with less than was meant.
    if (id.isNull()) {
      rejectAnswer(text, L"No object " + std::wstring(word) + L" in the drawing (no such handle, or erased).");
      return RTCAN;
    }
    // insert reports false for a handle already picked, so out keeps the order of first mention
    // without duplicates.
    if (picked.insert(id).second) out.push_back(id);
  }
  return RTNORM;
}

}  // namespace

void clearPickfirst() { selection().pickfirst.clear(); }

}  // namespace vantor::host::detail

using namespace vantor::host::detail;

int acedSSGet(const ACHAR* str, const void* pt1, const void*, const resbuf* filter, ads_name ss) {
  takeInitGet();
  Filter f;
  const resbuf* rb = filter;
  // A bad filter is reported before any prompt, so no input is used up for a selection that cannot
  // be made.
  if (!parseFilter(rb, f, L"")) {
    vantor::host::printToCommandLine(L"\nInvalid selection filter list.\n");
    return RTERROR;
  }
  std::wstring mode = upper(str ? str : L"");
  while (!mode.empty() && mode[0] == L'_') mode.erase(0, 1);
  Ids ids;
  bool filtered = false;
  if (mode == L"X") {
    // Filters by application walk only the entities that carry it.
    if (filter && entitiesCarryingRequiredApp(f, ids)) {
      // A filter of application names alone is answered by the index.
      filtered = onlyPlainApps(f);
    } else {
      ids = wholeDrawing();
    }
  } else if (mode == L"I") {
    // A copy, so the filtering below leaves the pickfirst selection itself unchanged.
    ids = selection().pickfirst;
  } else if (mode == L"L") {
    Ids all = wholeDrawing();
    if (!all.empty()) ids.push_back(all.back());
  } else {
    // With ":$" in the mode, pt1 is read as an array of prompt strings, and its first replaces the
    // default prompt.
    const bool prompts = mode.find(L":$") != mode.npos && pt1;
    const ACHAR* prompt = prompts ? static_cast<const ACHAR* const*>(pt1)[0] : L"\nSelect objects: ";
    const int rc = pickEntities(prompt, ids);
    if (rc != RTNORM) return rc;
  }
  if (filter && !filtered) ids = applyFilter(ids, f);
  // The pickfirst selection may hold entities erased since it was set; they must not enter a new
  // set.
  std::erase_if(ids, [](const AcDbObjectId& id) { return !id.isValid() || id.isErased(); });
  // An empty result is an error and creates no set, so ss is left untouched and there is nothing
  // to free.
  if (ids.empty()) return RTERROR;
  newSet(std::move(ids), ss);
  return RTNORM;
}

int acedSSFree(const ads_name sname) {
  // erase returns how many sets it removed, so freeing the same name twice gives RTERROR the
  // second time.
  return sname && selection().sets.erase(sname[0]) ? RTNORM : RTERROR;
}

int acedSSLength(const ads_name sname, Adesk::Int32* len) {
  const Ids* ids = setOf(sname);
  if (!ids || !len) return RTERROR;
  *len = static_cast<Adesk::Int32>(ids->size());
  return RTNORM;
}

int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres) {
  const Ids* ids = setOf(ss);
  // The index counts from 0; the negative check must precede the cast, which would turn -1 into a
  // huge value.
  if (!ids || i < 0 || static_cast<size_t>(i) >= ids->size() || !entres) return RTERROR;
  // As a parameter, ads_name has decayed to a pointer, so the cast restores the array reference
  // that acdbGetAdsName takes.
  return acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), (*ids)[i]) == Acad::eOk ? RTNORM : RTERROR;
}

// A null sname starts a new set, empty if ename is null too; a name that matches no set is an
// error. With an existing set, result receives its own name, and an entity already in it is not
// added again.
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
  AcDbObjectId id;
  if (ename && acdbGetObjectId(id, ename) != Acad::eOk) return RTERROR;
  Ids* ids = setOf(sname);
  if (sname && !ids) return RTERROR;
  if (!ids) {
    newSet(ename ? Ids{id} : Ids{}, result);
    return RTNORM;
  }
  if (ename && std::find(ids->begin(), ids->end(), id) == ids->end()) ids->push_back(id);
  result[0] = sname[0];
  result[1] = sname[1];
  return RTNORM;
}

int acedSSDel(const ads_name ename, const ads_name ss) {
  AcDbObjectId id;
  Ids* ids = setOf(ss);
  if (!ids || !ename || acdbGetObjectId(id, ename) != Acad::eOk) return RTERROR;
  // The count of removed ids tells whether the entity was a member; deleting one that was not
  // gives RTERROR.
  const auto n = std::erase(*ids, id);
  return n ? RTNORM : RTERROR;
}

int acedSSGetFirst(resbuf** gset, resbuf** pset) {
  if (gset) *gset = nullptr;
  if (!pset) return RTNORM;
  *pset = acutNewRb(RTPICKS);
  Ids ids = selection().pickfirst;
  std::erase_if(ids, [](const AcDbObjectId& id) { return !id.isValid() || id.isErased(); });
  // Zero in the name means an empty selection, and acedSSSetFirst reads it the same way. Otherwise
  // each call makes a fresh set, which stays until acedSSFree gets its name.
  if (ids.empty()) {
    (*pset)->resval.rlname[0] = (*pset)->resval.rlname[1] = 0;
  } else {
    newSet(std::move(ids), (*pset)->resval.rlname);
  }
  return RTNORM;
}

int acedSSSetFirst(const ads_name pset, const ads_name) {
  if (!pset || pset[0] == 0) {
    selection().pickfirst.clear();
    return RTNORM;
  }
  const Ids* ids = setOf(pset);
  if (!ids) return RTERROR;
  // Copies the ids, so later changes to the set, or freeing it, do not affect the pickfirst
  // selection.
  selection().pickfirst = *ids;
  return RTNORM;
}
