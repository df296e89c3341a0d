#pragma once
// AcDbGroup: a named, ordered set of entities, kept in the group dictionary
// ("ACAD_GROUP"). A group in a database watches its entities as a persistent reactor.
#include <string>
#include <vector>

#include "acad/dbobject.h"

class AcDbEntity;

class AcDbGroup : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbGroup);

 public:
  explicit AcDbGroup(const ACHAR* description = nullptr, bool selectable = true);

  ACHAR* description() const;  // free with acutDelString
  Acad::ErrorStatus setDescription(const ACHAR* description);
  bool isSelectable() const { return m_selectable; }
  Acad::ErrorStatus setSelectable(bool selectable);
  bool isAnonymous() const { return m_anonymous; }
  Acad::ErrorStatus setAnonymous();
  // The key of the group in the group dictionary.
  Acad::ErrorStatus getName(ACHAR*& name) const;

  // Entities of the group's database only; each once.
  Acad::ErrorStatus append(AcDbObjectId id);
  Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus prepend(AcDbObjectId id);
  Acad::ErrorStatus insertAt(Adesk::UInt32 index, AcDbObjectId id);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus removeAt(Adesk::UInt32 index);
  Acad::ErrorStatus clear();
  bool has(const AcDbEntity* entity) const;
  Adesk::UInt32 numEntities() const;
  // The entities not erased, in group order.
  Adesk::UInt32 allEntityIds(AcDbObjectIdArray& ids) const;
  Acad::ErrorStatus getIndex(AcDbObjectId id, Adesk::UInt32& index) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // Platform: makes the group a reactor of its entities (once it is in a database).
  void attachToEntitiesInternal();

 private:
  Acad::ErrorStatus insert(size_t index, AcDbObjectId id);
  std::vector<AcDbObjectId> m_ids;
  std::wstring m_description;
  bool m_selectable = true;
  bool m_anonymous = false;
};
