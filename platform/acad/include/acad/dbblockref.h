/*
 * Declares an insert that refers to its block by id and holds its own placement, and the two text
 * classes that carry tagged values. A definition supplies tag, text and placement;
 * setAttributeFromBlock carries them to an attribute using a transform such as the one
 * blockTransform() gives, and appendAttribute then hands that attribute to the reference. The
 * block's entities are not held by the reference, only its attributes are.
 */
#pragma once
// AcDbBlockReference (an insert of a block definition) and the attributes of blocks:
// AcDbAttributeDefinition in a definition, AcDbAttribute on a reference.
#include <memory>
#include <string>

#include "acad/dbtext.h"
#include "acad/dbvertex.h"
#include "acad/gescl3d.h"

namespace vantor::curves {
template <class V>
class VertexList;
}

class AcDbAttributeDefinition : public AcDbText {
  ACRX_DECLARE_MEMBERS(AcDbAttributeDefinition);

 public:
  AcDbAttributeDefinition() = default;
  AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag, const ACHAR* prompt,
                          AcDbObjectId style = AcDbObjectId());

  // Points into m_tag, so the pointer must not be kept across a change of the tag or beyond the
  // life of the object.
  const ACHAR* tagConst() const { return m_tag.c_str(); }
  Acad::ErrorStatus setTag(const ACHAR* tag);
  const ACHAR* promptConst() const { return m_prompt.c_str(); }
  Acad::ErrorStatus setPrompt(const ACHAR* prompt);
  // Bit 0 of m_flags; the conversion to bool turns any non-zero result into true.
  bool isInvisible() const { return m_flags & 1; }
  Acad::ErrorStatus setInvisible(bool invisible);
  // Bit 1, independent of bit 0: flags of 2 mean constant but visible, flags of 3 constant and
  // invisible.
  bool isConstant() const { return m_flags & 2; }
  Acad::ErrorStatus setConstant(bool constant);
  Adesk::UInt16 fieldLength() const { return m_fieldLength; }
  Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);
  bool lockPositionInBlock() const { return m_lockPosition; }
  Acad::ErrorStatus setLockPositionInBlock(bool locked);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::wstring m_tag, m_prompt;
  // Several yes/no properties share this word, so a setter must change its own bit and leave the
  // others as they are.
  int m_flags = 0;
  Adesk::UInt16 m_fieldLength = 0;
  bool m_lockPosition = false;
};

// Derives from AcDbText directly, not from the definition, so it keeps its own tag, flags, field
// length and lock. It has no prompt and no constant test, which belong to the definition alone.
class AcDbAttribute : public AcDbText {
  ACRX_DECLARE_MEMBERS(AcDbAttribute);

 public:
  AcDbAttribute() = default;
  AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                AcDbObjectId style = AcDbObjectId());

  const ACHAR* tagConst() const { return m_tag.c_str(); }
  Acad::ErrorStatus setTag(const ACHAR* tag);
  // Uses the same bit as the definition's isInvisible, so this bit has one meaning in both
  // classes.
  bool isInvisible() const { return m_flags & 1; }
  Acad::ErrorStatus setInvisible(bool invisible);
  Adesk::UInt16 fieldLength() const { return m_fieldLength; }
  Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);
  bool lockPositionInBlock() const { return m_lockPosition; }
  Acad::ErrorStatus setLockPositionInBlock(bool locked);
  // Text, placement and tag of the definition, moved by the reference's transform.
  Acad::ErrorStatus setAttributeFromBlock(const AcDbAttributeDefinition* def, const AcGeMatrix3d& blockTransform);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::wstring m_tag;
  int m_flags = 0;
  Adesk::UInt16 m_fieldLength = 0;
  bool m_lockPosition = false;
};

class AcDbBlockReference : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbBlockReference);

 public:
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec);
  // Out of line because m_attributes points to a type that is only declared here and must be
  // complete where it is deleted.
  ~AcDbBlockReference() override;

  AcDbObjectId blockTableRecord() const { return m_block; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGeScale3d scaleFactors() const { return m_scale; }
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // Block coordinates to world: base point to position, scaled, turned, in the normal's plane.
  AcGeMatrix3d blockTransform() const;
  // A reference that inserts its block in rows and columns (MINSERT): the counts and
  // the spacings in the block's turned axes; 1 by 1 for a single insertion.
  int columnCount() const { return m_columns; }
  // Widens the stored 16-bit count to int, so a product such as rows times columns is computed in
  // int.
  int rowCount() const { return m_rows; }
  double columnSpacing() const { return m_columnSpacing; }
  double rowSpacing() const { return m_rowSpacing; }

  // The reference takes the attribute (in a database it then stays open for the caller to close).
  Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& attributeId, AcDbAttribute* attribute);
  AcDbObjectIterator* attributeIterator() const;
  Acad::ErrorStatus openAttribute(AcDbAttribute*& attribute, AcDbObjectId id, AcDb::OpenMode mode,
                                  bool openErasedOne = false) const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // A const reference still gives a modifiable list; the list belongs to the reference and goes
  // with it.
  vantor::curves::VertexList<AcDbAttribute>& attributes() const { return *m_attributes; }

 private:
  std::unique_ptr<vantor::curves::VertexList<AcDbAttribute>> m_attributes;
  // An id, not a pointer: the block record has to be opened through it before its entities can be
  // read.
  AcDbObjectId m_block;
  AcGePoint3d m_position;
  AcGeScale3d m_scale;
  double m_rotation = 0.0;
  AcGeVector3d m_normal{0, 0, 1};
  // Start at 1, not 0, so that a newly made reference stands for one insertion; 3 columns by 2
  // rows stand for 6.
  Adesk::Int16 m_columns = 1, m_rows = 1;
  // Zero spacing suits the 1 by 1 default, where there is no second row or column to place.
  double m_columnSpacing = 0.0, m_rowSpacing = 0.0;
};
