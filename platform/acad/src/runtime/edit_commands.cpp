// The host's editing commands, so that scripts can change what they drew (and
// so exercise every reactor): ERASE (selection) and MOVE (selection, base
// point, second point). Each runs as a command: one undo step, and the closes
// of the changed entities notify their reactors as on the host.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "acad/dbopen.h"
#include "acad/edcommand.h"
#include "acad/gemat3d.h"
#include "acad/hostsession.h"
#include "internal.h"
#include "../ent/sub_entities.h"

namespace vantor::host::detail {

namespace {

bool onLockedLayer(AcDbObjectId id) {
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return false;
  const AcDbObjectId layerId = ent->layerId();
  ent->close();
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return false;
  const bool locked = layer->isLocked();
  layer->close();
  return locked;
}

// The selected entities that are not on a locked layer; empty (and the
// command refused) when nothing is left to change.
std::vector<AcDbObjectId> selectObjects(const wchar_t* command) {
  ads_name ss;
  const int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  if (rc == RTCAN) return {};
  std::vector<AcDbObjectId> ids;
  Adesk::Int32 n = 0;
  if (rc == RTNORM && acedSSLength(ss, &n) == RTNORM)
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name ent;
      AcDbObjectId id;
      if (acedSSName(ss, i, ent) == RTNORM && acdbGetObjectId(id, ent) == Acad::eOk) ids.push_back(id);
    }
  if (rc == RTNORM) acedSSFree(ss);
  if (ids.empty()) {
    refuseCommand(std::wstring(command) + L": nothing selected");
    return ids;
  }
  acutPrintf(L"\n%d found", static_cast<int>(ids.size()));
  // Entities on a locked layer stay as they are, as on the host.
  const size_t found = ids.size();
  std::erase_if(ids, onLockedLayer);
  if (const int locked = static_cast<int>(found - ids.size()))
    acutPrintf(locked == 1 ? L"\n%d was on a locked layer" : L"\n%d were on a locked layer", locked);
  if (ids.empty()) refuseCommand(std::wstring(command) + L": nothing selected");
  return ids;
}

void sayNotDone(int count, const wchar_t* what) {
  if (count) acutPrintf(L"\n%d could not be %ls", count, what);
}

// The entities that are parts of other selected ones (the further columns of
// a text): they go with their entity, not a second time of their own.
std::set<AcDbObjectId> partsOfOthers(const std::vector<AcDbObjectId>& ids) {
  std::set<AcDbObjectId> parts;
  for (AcDbObjectId id : ids) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) continue;
    for (AcDbObjectId part : vantor::db::linkedColumns(ent)) parts.insert(part);
    ent->close();
  }
  return parts;
}

void eraseCommand() {
  int notErased = 0;
  const std::vector<AcDbObjectId> ids = selectObjects(L"ERASE");
  const std::set<AcDbObjectId> parts = partsOfOthers(ids);
  for (AcDbObjectId id : ids) {
    if (parts.count(id)) continue;
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite) != Acad::eOk) {
      ++notErased;
      continue;
    }
    const std::vector<AcDbObjectId> columns = vantor::db::linkedColumns(ent);
    if (ent->erase() != Acad::eOk) ++notErased;
    ent->close();
    // A text's further columns are part of it: they go with it.
    for (AcDbObjectId column : columns) {
      AcDbEntity* text = nullptr;
      if (acdbOpenAcDbEntity(text, column, AcDb::kForWrite) != Acad::eOk) continue;
      text->erase();
      text->close();
    }
  }
  sayNotDone(notErased, L"erased");
}

void moveCommand() {
  const std::vector<AcDbObjectId> ids = selectObjects(L"MOVE");
  if (ids.empty()) return;
  ads_point base, second;
  acedInitGet(RSG_NONULL, nullptr);
  if (acedGetPoint(nullptr, L"\nSpecify base point: ", base) != RTNORM) return;
  acedInitGet(RSG_NONULL, nullptr);
  if (acedGetPoint(base, L"\nSpecify second point: ", second) != RTNORM) return;
  const AcGeMatrix3d shift =
      AcGeMatrix3d::translation(AcGeVector3d(second[0] - base[0], second[1] - base[1], second[2] - base[2]));
  int notMoved = 0;
  std::set<std::wstring> kindsNotMoved;
  std::vector<AcDbObjectId> moved;
  const std::set<AcDbObjectId> selected(ids.begin(), ids.end());
  const std::set<AcDbObjectId> parts = partsOfOthers(ids);
  for (AcDbObjectId id : ids) {
    if (parts.count(id)) continue;
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite) != Acad::eOk) {
      ++notMoved;
      continue;
    }
    // Entities owned by a selected one (the vertices of a mesh kept as filed) move
    // with it.
    if (selected.count(ent->ownerId())) {
      ent->closeQuietlyInternal();
      continue;
    }
    if (ent->transformBy(shift) != Acad::eOk) {
      ++notMoved;
      auto* proxy = AcDbProxyEntity::cast(ent);
      kindsNotMoved.insert(proxy ? proxy->originalDxfName() : ent->isA()->dxfName());
    } else {
      ent->xDataTransformBy(shift);
      moved.push_back(id);
    }
    ent->closeQuietlyInternal();
  }
  // Reactors hear of the move once the whole selection has moved, so a
  // dependant moved with its base ends where its rebuild puts it, not shifted
  // twice. One that a rebuild erased meanwhile has nothing left to tell.
  for (AcDbObjectId id : moved) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
    ent->assertWriteEnabled();
    ent->close();
  }
  if (notMoved) {
    std::wstring kinds;
    for (const std::wstring& kind : kindsNotMoved) kinds += (kinds.empty() ? L"" : L", ") + kind;
    acutPrintf(L"\n%d could not be moved%ls%ls%ls", notMoved, kinds.empty() ? L"" : L" (", kinds.c_str(),
               kinds.empty() ? L"" : L")");
  }
}

}  // namespace

void registerEditCommands(AcEdCommandStack& commands) {
  commands.addCommand(L"ACAD_EDIT", L"ERASE", L"ERASE", ACRX_CMD_MODAL, &eraseCommand);
  commands.addCommand(L"ACAD_EDIT", L"MOVE", L"MOVE", ACRX_CMD_MODAL, &moveCommand);
}

}  // namespace vantor::host::detail
