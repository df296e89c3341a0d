#pragma once
// AcDbEntity: an object with graphics, owned by a block (model space, paper space, ...).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acad/cmcolor.h"
#include "acad/dbextents.h"
#include "acad/dbobject.h"
#include "acad/gearrays.h"
#include "acad/gemat3d.h"

class AcDbEntity : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbEntity);

 public:
  AcDbEntity() = default;

  AcDbObjectId blockId() const { return ownerId(); }

  // Layer: a new copy of the name (free with acutDelString); "0" when not set.
  ACHAR* layer() const;
  AcDbObjectId layerId() const { return m_layer; }
  // Fails (entity unchanged) when the layer does not exist in the entity's
  // database, or the working database for an entity not in one.
  Acad::ErrorStatus setLayer(const ACHAR* layerName, bool doSubents = true, bool allowHiddenLayer = false);
  Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);

  // Colour: 256 ByLayer, 0 ByBlock, 1..255 ACI.
  Adesk::UInt16 colorIndex() const { return Adesk::UInt16(m_color.colorIndex()); }
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 colorIndex, bool doSubents = true);
  AcCmColor color() const { return AcCmColor(m_color); }
  Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  AcCmEntityColor entityColor() const { return m_color; }

  // Linetype: a new copy of the name (free with acutDelString).
  ACHAR* linetype() const;
  AcDbObjectId linetypeId() const { return m_linetype; }
  Acad::ErrorStatus setLinetype(const ACHAR* linetypeName, bool doSubents = true);
  Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true);
  double linetypeScale() const { return m_linetypeScale; }
  Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
  bool visibility() const { return m_visible; }
  Acad::ErrorStatus setVisibility(bool visible, bool doSubents = true);

  // Lineweight in hundredths of a millimetre; -1 ByLayer, -2 ByBlock, -3 the default.
  int lineWeight() const { return m_lineWeight; }
  Acad::ErrorStatus setLineWeight(int weight, bool doSubents = true);
  // Transparency as filed (group 440): 0 ByLayer, 0x01000000 ByBlock, 0x02000000 | alpha.
  Adesk::UInt32 transparency() const { return m_transparency; }
  Acad::ErrorStatus setTransparency(Adesk::UInt32 value, bool doSubents = true);
  // The plot style name object (group 390); null for the layer's.
  AcDbObjectId plotStyleNameId() const { return m_plotStyle; }

  // Layer, linetype and colour of the database's current settings.
  void setDatabaseDefaults(AcDbDatabase* db = nullptr);
  virtual void subSetDatabaseDefaults(AcDbDatabase* db) { (void)db; }
  // Platform: fills in what is not set yet when the entity joins db (layer,
  // linetype; derived classes their own references such as the text style).
  virtual void completeDefaults(AcDbDatabase* db);

  // Geometry services; the curve and entity classes override them.
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* entity, AcDb::Intersect intType,
                                          AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker = 0,
                                          Adesk::GsMarker otherGsMarker = 0) const;
  virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                           const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                           const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray& geomIds) const;
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;

  // LIST: prints handle, class and layer on the command line; derived classes
  // call this and add their own figures.
  virtual void list() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  // A point a file gives in the entity's own plane (its normal's frame), in the world;
  // and the point to file for a world point. The turn into a slanted plane and back
  // may move a point by a unit of the last place: a point is filed as it was read
  // while the entity keeps it, so that a drawing saved again does not change.
  AcGePoint3d worldFromFiled(const AcGeVector3d& normal, const AcGePoint3d& filed);
  AcGePoint3d filedFromWorld(const AcGeVector3d& normal, const AcGePoint3d& world) const;

 private:
  struct FiledPoint {
    AcGeVector3d normal;
    AcGePoint3d world, filed;
  };
  // What few entities carry, kept apart so that the many others stay small (a
  // survey drawing holds a million vertices).
  struct Rare {
    // Only the points whose turn back would not give the filed one.
    std::vector<FiledPoint> filedInPlane;
    // Entity groups of other writers this platform has no use for (material,
    // shadow, colour book name, ...), written back as they were read.
    std::vector<std::pair<int, std::wstring>> keptItems;
  };
  Rare& rare();
  std::unique_ptr<Rare> m_rare;
  AcDbObjectId m_layer;
  AcDbObjectId m_linetype;
  AcDbObjectId m_plotStyle;
  double m_linetypeScale = 1.0;
  AcCmEntityColor m_color;
  int m_lineWeight = -1;
  Adesk::UInt32 m_transparency = 0;
  // The colour index a file gives beside a true colour (-1: none given).
  Adesk::Int16 m_trueColorIndex = 7;
  bool m_visible = true;
};
