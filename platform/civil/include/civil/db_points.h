// COGO points of a drawing: point entities of model space, and the drawing's
// point list (a database object in the named-objects dictionary) that keeps
// them in order of creation with their numbers and the next-number counter,
// so that lookups by number and position need not open every point.
#pragma once

#include "acad/dbentity.h"
#include "acad/dbobject.h"
#include "acad/gepnt3d.h"

#include <string>
#include <vector>

class AeccDbCogoPoint : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AeccDbCogoPoint);

 public:
  AeccDbCogoPoint() = default;

  // The drawing's point list holds the number too: renumber through
  // vantor::civil::renumberPoint.
  long number() const { return m_number; }
  Acad::ErrorStatus setNumber(long number);
  const std::wstring& name() const { return m_name; }
  void list() const override;  // LIST: name and key figures
  Acad::ErrorStatus setName(const std::wstring& name);
  // The description as entered; the full description is what description
  // keys make of it (none here, so the two are equal).
  const std::wstring& rawDescription() const { return m_descriptionIsName ? m_name : m_rawDescription; }
  const std::wstring& fullDescription() const { return rawDescription(); }
  Acad::ErrorStatus setRawDescription(const std::wstring& description);
  AcGePoint3d location() const { return m_location; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& location);
  const std::wstring& styleName() const { return *m_style; }
  Acad::ErrorStatus setStyleName(const std::wstring& style);
  const std::wstring& labelStyleName() const { return *m_labelStyle; }
  Acad::ErrorStatus setLabelStyleName(const std::wstring& style);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  long m_number = 0;
  std::wstring m_name;
  std::wstring m_rawDescription;
  AcGePoint3d m_location;
  // Style names repeat over millions of points: each distinct name is kept
  // once for the process, the points point to it.
  static const std::wstring* styleText(const std::wstring& name);
  const std::wstring* m_style = styleText({});
  const std::wstring* m_labelStyle = styleText({});
  // A description equal to the name (as points read from survey files have)
  // is kept once, for the same reason.
  bool m_descriptionIsName = false;

  void takeDescription(std::wstring description);
};

class AeccDbPointList : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AeccDbPointList);

 public:
  AeccDbPointList() = default;

  struct Entry {
    AcDbObjectId point;
    long number = 0;
  };

  // Entries of erased points stay (an undo brings them back) and are skipped
  // by the readers below.
  const std::vector<Entry>& entries() const { return m_entries; }
  std::vector<AcDbObjectId> livePoints() const;
  // The live point of a number, or null.
  AcDbObjectId find(long number) const;
  bool numberInUse(long number) const { return !find(number).isNull(); }

  // The counter the next number is looked for from.
  long counter() const { return m_counter; }
  Acad::ErrorStatus setCounter(long counter);
  Acad::ErrorStatus append(AcDbObjectId point, long number);
  Acad::ErrorStatus renumber(AcDbObjectId point, long number);
  // Room for `more` appends without the lists growing (and holding old and
  // new buffers at once) along the way.
  void reserve(size_t more);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  void reindex();

  long m_counter = 1;
  std::vector<Entry> m_entries;
  // Positions in m_entries ordered by number, equal numbers in the order of
  // entry; derived from m_entries. Four bytes a point where a tree of nodes
  // took some seventy: a drawing may hold millions of points.
  std::vector<unsigned> m_byNumber;
};
