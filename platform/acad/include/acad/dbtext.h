#pragma once
// AcDbText: single-line text. The position is the insertion point; with a
// justification other than left/baseline the alignment point places the text.
#include <string>

#include "acad/dbentity.h"

class AcDbText : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbText);

 public:
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  AcDbText() = default;
  AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId(),
           double height = 0.0, double rotation = 0.0);

  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& point);
  AcGePoint3d alignmentPoint() const { return m_alignment; }
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
  bool isDefaultAlignment() const { return m_horz == AcDb::kTextLeft && m_vert == AcDb::kTextBase; }
  double height() const { return m_height; }
  Acad::ErrorStatus setHeight(double height);
  double widthFactor() const { return m_widthFactor; }
  Acad::ErrorStatus setWidthFactor(double factor);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double angle);
  // A new copy (free with acutDelString).
  ACHAR* textString() const;
  const ACHAR* textStringConst() const { return m_text.c_str(); }
  Acad::ErrorStatus setTextString(const ACHAR* text);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId styleId);
  AcDb::TextHorzMode horizontalMode() const { return m_horz; }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
  AcDb::TextVertMode verticalMode() const { return m_vert; }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  // The text generation flags (DXF 71): mirrored in X (backwards), in Y (upside down).
  bool isMirroredInX() const { return m_generation & 2; }
  Acad::ErrorStatus mirrorInX(bool mirror);
  bool isMirroredInY() const { return m_generation & 4; }
  Acad::ErrorStatus mirrorInY(bool mirror);

  void subSetDatabaseDefaults(AcDbDatabase* db) override;
  void completeDefaults(AcDbDatabase* db) override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  // The first "AcDbText" section of the DXF data, shared with the attributes, which
  // file their vertical alignment in a section of their own.
  void dxfOutTextSection(AcDbDxfFiler* filer) const;

 private:
  AcGePoint3d m_position, m_alignment;
  AcGeVector3d m_normal{0, 0, 1};
  std::wstring m_text;
  AcDbObjectId m_style;
  double m_height = 0.0, m_widthFactor = 1.0, m_rotation = 0.0, m_oblique = 0.0, m_thickness = 0.0;
  AcDb::TextHorzMode m_horz = AcDb::kTextLeft;
  AcDb::TextVertMode m_vert = AcDb::kTextBase;
  Adesk::Int16 m_generation = 0;
};
