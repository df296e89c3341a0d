#pragma once
// AcDbSortentsTable: the draw order of one block's entities, kept as "ACAD_SORTENTS"
// in the block's extension dictionary. Entities are drawn by ascending sort
// handle (ties in the block's order); an entity's sort handle is its own handle
// unless the table says otherwise. The table holds only the entities placed
// away from their handle's order, so moving a few costs what they are, not the block.
#include <compare>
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
  // An entity placed between two neighbouring handles (or below handle 1) reports
  // the lower one (or 0); a save files a handle for it that keeps the order.
  Acad::ErrorStatus getSortHandle(AcDbObjectId id, AcDbHandle& sortHandle) const;
  Acad::ErrorStatus firstEntityIsDrawnBeforeSecond(AcDbObjectId first, AcDbObjectId second, bool& result) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // A move is undone entry by entry, not by filing the whole table.
  Acad::ErrorStatus applyPartialUndo(AcDbDwgFiler* undoFiler, AcRxClass* classObj) override;

 private:
  // A sort handle with a second place: minor keys set an entity between two
  // neighbouring handles, and keys below handle 1 send it behind them all,
  // without giving other entities new keys.
  struct Key {
    Adesk::Int64 major = 0;
    Adesk::UInt64 minor = 0;
    auto operator<=>(const Key&) const = default;
  };
  static Key ownKey(AcDbObjectId id);
  Key keyOf(AcDbObjectId id) const;
  bool inBlock(AcDbObjectId id) const;
  std::vector<AcDbObjectId> drawOrder() const;
  void setKey(AcDbObjectId id, Key key);
  void knowBounds();
  std::vector<AcDbObjectId> inDrawOrder(const AcDbObjectIdArray& ids) const;
  Acad::ErrorStatus reorder(const std::vector<AcDbObjectId>& order);
  Acad::ErrorStatus place(const AcDbObjectIdArray& ids, int where, AcDbObjectId target);
  std::vector<std::pair<AcDbObjectId, Adesk::UInt64>> filedEntries() const;

  AcDbObjectId m_block;
  std::unordered_map<AcDbObjectId, Key> m_keys;  // only those differing from their own handle
  // At most the lowest and at least the highest key of the block, found on the
  // first move: a key beyond them goes behind or in front of all.
  bool m_boundsKnown = false;
  Key m_low, m_high;
};
