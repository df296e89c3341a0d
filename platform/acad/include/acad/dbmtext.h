#pragma once
// AcDbMText: paragraph text, placed by an attachment point within a column width.
#include <string>

#include "acad/dbentity.h"

class AcDbMText : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbMText);

 public:
  enum AttachmentPoint {
    kTopLeft = 1,
    kTopCenter = 2,
    kTopRight = 3,
    kMiddleLeft = 4,
    kMiddleCenter = 5,
    kMiddleRight = 6,
    kBottomLeft = 7,
    kBottomCenter = 8,
    kBottomRight = 9
  };

  AcDbMText() = default;

  AcGePoint3d location() const { return m_location; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& point);
  // A new copy of the contents (free with acutDelString).
  ACHAR* contents() const;
  const ACHAR* contentsConst() const { return m_contents.c_str(); }
  Acad::ErrorStatus setContents(const ACHAR* text);
  double textHeight() const { return m_height; }
  Acad::ErrorStatus setTextHeight(double height);
  double width() const { return m_width; }
  Acad::ErrorStatus setWidth(double width);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  AttachmentPoint attachment() const { return m_attachment; }
  Acad::ErrorStatus setAttachment(AttachmentPoint attachment);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId styleId);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  // 1 at least (lines grow with taller characters), 2 exactly.
  int lineSpacingStyle() const { return m_lineSpacingStyle; }
  double lineSpacingFactor() const { return m_lineSpacingFactor; }
  // Background fill flags as filed: 0 none, 1 the colour, 2 the window colour, 16 a text frame.
  int backgroundFillFlags() const { return m_backgroundFlags; }

  void subSetDatabaseDefaults(AcDbDatabase* db) override;
  void completeDefaults(AcDbDatabase* db) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Without font files every character counts 0.6 of the text height wide and
  // lines stand 5/3 of the height apart, times the line spacing factor; lines
  // break as acad/text_lines.h lays them out (breaks and the reference width).
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d m_location;
  AcGeVector3d m_normal{0, 0, 1};
  std::wstring m_contents;
  double m_height = 0.0;
  double m_width = 0.0;
  double m_definedHeight = 0.0;  // of the text's frame (46); 0: none filed
  double m_rotation = 0.0;
  // The direction as filed (11, in the world) when a writer gave one instead of a
  // rotation; zero length: none. It turns with the text and is written back so.
  AcGeVector3d m_direction{0, 0, 0};
  int m_flowDirection = 1;  // 72: 1 left to right, 3 top to bottom, 5 by style, ...
  AttachmentPoint m_attachment = kTopLeft;
  AcDbObjectId m_style;
  int m_lineSpacingStyle = 1;
  double m_lineSpacingFactor = 1.0;
  int m_backgroundFlags = 0;
  int m_backgroundIndex = -1;          // -1: none filed
  Adesk::Int32 m_backgroundRgb = -1;   // -1: none filed
  std::wstring m_backgroundColorName;
  double m_backgroundScale = 1.5;      // of the text's height, around it
  Adesk::UInt32 m_backgroundTransparency = 0;
};
