// Sample-line groups and sample lines of the drawing. A group is a database
// object in the sample-line-groups dictionary of the named-objects
// dictionary; it belongs to an alignment and lists its sample lines, which
// are entities of model space. The group is a persistent reactor of its
// alignment: when the alignment moves or changes, each line goes back to its
// station on it, keeping its shape there.
#pragma once

#include "acad/dbentity.h"
#include "acad/dbobject.h"
#include "acad/gepnt3d.h"

#include <string>
#include <vector>

namespace vantor::civil {
class AlignmentGeometry;
}

class AeccDbSampleLine;

class AeccDbSampleLineGroup : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AeccDbSampleLineGroup);

 public:
  AeccDbSampleLineGroup() = default;

  const std::wstring& name() const { return m_name; }
  Acad::ErrorStatus setName(const std::wstring& name);
  const std::wstring& description() const { return m_description; }
  Acad::ErrorStatus setDescription(const std::wstring& description);
  AcDbObjectId alignmentId() const { return m_alignment; }
  Acad::ErrorStatus setAlignmentId(AcDbObjectId alignment);
  // In order of creation, erased ones included (an undo brings them back).
  const std::vector<AcDbObjectId>& sampleLineIds() const { return m_lines; }
  Acad::ErrorStatus appendSampleLine(AcDbObjectId line);

  // The alignment changed: its lines follow it. One of its lines was
  // edited: the line settles on the alignment.
  void modified(const AcDbObject* object) override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::wstring m_name;
  std::wstring m_description;
  AcDbObjectId m_alignment;
  std::vector<AcDbObjectId> m_lines;

  void lineModified(const AeccDbSampleLine& line);
};

class AeccDbSampleLine : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AeccDbSampleLine);

 public:
  AeccDbSampleLine() = default;

  AcDbObjectId groupId() const { return m_group; }
  Acad::ErrorStatus setGroupId(AcDbObjectId group);
  const std::wstring& name() const { return m_name; }
  Acad::ErrorStatus setName(const std::wstring& name);
  double station() const { return m_station; }
  void list() const override;  // LIST: name and key figures
  Acad::ErrorStatus setStation(double station);
  // Swath widths left and right of the alignment.
  double leftWidth() const { return m_leftWidth; }
  double rightWidth() const { return m_rightWidth; }
  Acad::ErrorStatus setWidths(double left, double right);
  const std::vector<AcGePoint3d>& vertices() const { return m_vertices; }
  Acad::ErrorStatus setVertices(std::vector<AcGePoint3d> vertices);
  // Where the line meets its alignment at its station, and the alignment's
  // bearing there (radians clockwise from north), as of the last placement:
  // the frame in which the line keeps its shape when the alignment changes.
  const AcGePoint3d& anchor() const { return m_anchor; }
  double anchorBearing() const { return m_anchorBearing; }
  Acad::ErrorStatus setAnchor(const AcGePoint3d& anchor, double bearing);
  // Back to its station on the geometry, turned and shifted with the
  // alignment there. eInvalidInput (nothing changed) when the alignment no
  // longer reaches the station, or the line has no frame (read without one
  // and with no alignment to derive it from).
  Acad::ErrorStatus follow(const vantor::civil::AlignmentGeometry& alignment);
  // While its edit is being told (MOVE, ROTATE, ... of the line without its
  // alignment): its station becomes where it now crosses the alignment, so
  // that station and section agree; a line that crosses it nowhere goes
  // back to its station, and one whose station alone was set goes there.
  // eNotApplicable at any other time.
  Acad::ErrorStatus settle(const vantor::civil::AlignmentGeometry& alignment);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Read from a drawing: the frame a drawing of before its time leaves out
  // comes from the station on the group's alignment, and the group is put
  // back among the alignment's reactors where the file lost it (a drawing
  // of before the link, or one passed through a program that drops
  // reactor lists), so the line follows as one made today.
  void completeDefaults(AcDbDatabase* db) override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcDbObjectId m_group;
  std::wstring m_name;
  double m_station = 0.0;
  double m_leftWidth = 0.0;
  double m_rightWidth = 0.0;
  std::vector<AcGePoint3d> m_vertices;
  AcGePoint3d m_anchor;
  double m_anchorBearing = 0.0;
  bool m_anchorFiled = true;  // false when the drawing read left it out
  // What the open being told changed (not filed): its station alone, or its place.
  bool m_stationSet = false;
  bool m_placeSet = false;

  // To the station on the geometry, keeping the shape in the frame; in place
  // while notifying.
  Acad::ErrorStatus moveTo(const vantor::civil::AlignmentGeometry& alignment, double station, bool notifying);
};
