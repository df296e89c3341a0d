#pragma once
// AcDbSortentsTable: the draw order of one block's entities, kept as "ACAD_SORTENTS"
// in the block's extension dictionary. Entities are drawn by ascending sort
// handle; an entity's sort handle is its own handle unless the table says otherwise.
#include <unordered_map>
#include <vector>

#include "acad/dbobject.h"

class AcDbSortentsTable : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbSortentsTable);

 public:
  AcDbObjectId blockId() const { return m_block; }
  Acad::ErrorStatus setBlockId(AcDbObjectId blockId);

  // The given entities (all of this block) keep their relative order and go
  // behind (moveToBottom) or in front of (moveToTop) all others.
  Acad::ErrorStatus moveToBottom(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus moveToTop(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus moveBelow(const AcDbObjectIdArray& ids, AcDbObjectId target);
  Acad::ErrorStatus moveAbove(const AcDbObjectIdArray& ids, AcDbObjectId target);
  Acad::ErrorStatus swapOrder(AcDbObjectId first, AcDbObjectId second);
  // The block's entities (not erased) from the first drawn to the last.
  Acad::ErrorStatus getFullDrawOrder(AcDbObjectIdArray& ids, Adesk::UInt8 honorSortentsMask = 0) const;
  Acad::ErrorStatus getSortHandle(AcDbObjectId id, AcDbHandle& sortHandle) const;
  Acad::ErrorStatus firstEntityIsDrawnBeforeSecond(AcDbObjectId first, AcDbObjectId second, bool& result) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  Adesk::UInt64 sortHandleOf(AcDbObjectId id) const;
  std::vector<AcDbObjectId> drawOrder() const;
  Acad::ErrorStatus reorder(const std::vector<AcDbObjectId>& order);
  Acad::ErrorStatus place(const AcDbObjectIdArray& ids, int where, AcDbObjectId target);

  AcDbObjectId m_block;
  std::unordered_map<AcDbObjectId, Adesk::UInt64> m_sortHandles;  // only those differing
};
