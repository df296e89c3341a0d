#pragma once
// Symbol tables and their records: blocks, layers, linetypes, text styles,
// registered applications (and the view-related tables, kept as filed).
// Names are compared without regard to case; erased records are not found.
#include <string>
#include <unordered_map>
#include <vector>

#include "acad/cmcolor.h"
#include "acad/dbobject.h"
#include "acad/gepnt2d.h"
#include "acad/gepnt3d.h"
#include "acad/gevec2d.h"
#include "acad/gevec3d.h"

class AcDbEntity;
class AcDbSymbolTableIterator;
class AcDbBlockTableRecordIterator;
class AcDbSortentsTable;

class AcDbSymbolTableRecord : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);

 public:
  // A pointer to the record's own text.
  Acad::ErrorStatus getName(const ACHAR*& name) const;
  // A new copy (free with acutDelString).
  Acad::ErrorStatus getName(ACHAR*& name) const;
  const std::wstring& nameText() const { return m_name; }
  // Validated; a name another record of the table has is refused.
  Acad::ErrorStatus setName(const ACHAR* name);
  bool isDependent() const { return false; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  std::wstring m_name;
  Adesk::Int16 m_flags = 0;  // group 70 bits of the record kind
};

class AcDbSymbolTable : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbSymbolTable);

 public:
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRec = false) const;
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& recordId, bool getErasedRecord = false) const;
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;
  // Takes a new record (open for write afterwards; the caller closes it).
  Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* record);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

  // The table's DXF name ("LAYER", "BLOCK_RECORD", ...).
  virtual const ACHAR* tableName() const = 0;
  // The record class the table accepts.
  virtual AcRxClass* recordClass() const = 0;
  const std::vector<AcDbObjectId>& recordIds() const { return m_records; }
  // Platform internal: adds a record already in the database (DXF reading).
  void appendRecordInternal(AcDbObjectId id);
  // A record other than except whose name equals name (erased ones skipped).
  AcDbObjectId findRecord(const std::wstring& name, AcDbObjectId except = AcDbObjectId()) const;
  // Platform internal: a record's name is about to change.
  void forgetNamesInternal() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  std::vector<AcDbObjectId> m_records;

 private:
  // Records by upper-case name, in table order, built when first asked: a drawing
  // of 100,000 blocks looks names up as often as it has records.
  mutable std::unordered_map<std::wstring, std::vector<AcDbObjectId>> m_byName;
  mutable bool m_indexed = false;
};

class AcDbSymbolTableIterator {
 public:
  virtual ~AcDbSymbolTableIterator() = default;
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode = AcDb::kForRead,
                              bool openErasedRecord = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 protected:
  friend class AcDbSymbolTable;
  explicit AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool skipDeleted);
  void skip(bool forward);
  std::vector<AcDbObjectId> m_ids;  // snapshot: records added while iterating are not visited
  int m_pos = 0;
  bool m_skipDeleted = true;
};

// Typed tables, records and iterators.
#define VANTOR_SYMBOL_TABLE(TABLE, RECORD, ITERATOR)                                          \
  class RECORD;                                                                               \
  class ITERATOR : public AcDbSymbolTableIterator {                                           \
   public:                                                                                    \
    using AcDbSymbolTableIterator::getRecord;                                                 \
    Acad::ErrorStatus getRecord(RECORD*& record, AcDb::OpenMode mode = AcDb::kForRead,        \
                                bool openErasedRecord = false) const;                         \
                                                                                              \
   private:                                                                                   \
    friend class TABLE;                                                                       \
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;                                   \
  };                                                                                          \
  class TABLE : public AcDbSymbolTable {                                                      \
    ACRX_DECLARE_MEMBERS(TABLE);                                                              \
                                                                                              \
   public:                                                                                    \
    using AcDbSymbolTable::getAt;                                                             \
    using AcDbSymbolTable::newIterator;                                                       \
    Acad::ErrorStatus getAt(const ACHAR* name, RECORD*& record, AcDb::OpenMode mode,          \
                            bool openErasedRec = false) const;                                \
    Acad::ErrorStatus newIterator(ITERATOR*& iterator, bool atBeginning = true,               \
                                  bool skipDeleted = true) const;                             \
    const ACHAR* tableName() const override;                                                  \
    AcRxClass* recordClass() const override;                                                  \
  }

VANTOR_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator);
VANTOR_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator);
VANTOR_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator);
VANTOR_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator);
VANTOR_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator);
VANTOR_SYMBOL_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator);
VANTOR_SYMBOL_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator);
VANTOR_SYMBOL_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator);
VANTOR_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator);
#undef VANTOR_SYMBOL_TABLE

extern const ACHAR* const ACDB_MODEL_SPACE;  // "*Model_Space"
extern const ACHAR* const ACDB_PAPER_SPACE;  // "*Paper_Space"

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);

 public:
  AcDbBlockTableRecord();
  // Takes a new entity into this block (needs write access); the entity is then
  // open for write and the caller closes it. Entities without a layer get the
  // database's defaults.
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* entity);
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
  bool isLayout() const;
  // Anonymous blocks are named "*U<n>" (the block table completes "*U").
  bool isAnonymous() const;
  bool hasAttributeDefinitions() const;
  const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }
  // The draw-order table in the extension dictionary ("ACAD_SORTENTS").
  Acad::ErrorStatus getSortentsTable(AcDbSortentsTable*& table, AcDb::OpenMode mode,
                                     bool createIfNecessary = false);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // An append is undone by taking the entity out of the list again.
  Acad::ErrorStatus applyPartialUndo(AcDbDwgFiler* undoFiler, AcRxClass* classObj) override;

  // Platform internals (DXF filing of the BLOCKS section).
  void appendEntityInternal(AcDbObjectId id);
  // Room for `more` entities about to be appended one by one.
  void reserveEntitiesInternal(size_t more);
  // Where an entity stands in this block's order; npos when it is not in the block.
  size_t entityPositionInternal(AcDbObjectId id) const;
  void setOriginInternal(const AcGePoint3d& origin) { m_origin = origin; }
  void setAnonymousInternal() { m_flags = Adesk::Int16(m_flags | 1); }
  Adesk::UInt64 blockBeginHandle = 0, blockEndHandle = 0;
  AcDbObjectId layoutId;
  std::wstring description;

 private:
  std::vector<AcDbObjectId> m_entities;
  // Positions in m_entities, built when first asked; appends keep it, other changes drop it.
  mutable std::unordered_map<const AcDbStub*, size_t> m_positions;
  AcGePoint3d m_origin;
};

class AcDbBlockTableRecordIterator {
 public:
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode = AcDb::kForRead,
                              bool openErasedEntity = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 private:
  friend class AcDbBlockTableRecord;
  AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* block, bool skipDeleted);
  void skip(bool forward);
  std::vector<AcDbObjectId> m_ids;
  int m_pos = 0;
  bool m_skipDeleted = true;
};

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);

 public:
  AcDbLayerTableRecord();
  bool isFrozen() const { return (m_flags & 1) != 0; }
  void setIsFrozen(bool frozen);
  bool isOff() const { return m_off; }
  void setIsOff(bool off);
  bool isLocked() const { return (m_flags & 4) != 0; }
  void setIsLocked(bool locked);
  bool isPlottable() const { return m_plottable; }
  Acad::ErrorStatus setIsPlottable(bool plottable);
  AcCmColor color() const { return m_color; }
  void setColor(const AcCmColor& color);
  AcDbObjectId linetypeObjectId() const { return m_linetype; }
  void setLinetypeObjectId(AcDbObjectId id);
  int lineWeight() const { return m_lineWeight; }
  Acad::ErrorStatus setLineWeight(int weight);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcCmColor m_color;
  AcDbObjectId m_linetype;
  int m_lineWeight = -3;
  Adesk::Int16 m_trueColorIndex = 7;  // the index filed beside a true colour
  bool m_off = false;
  bool m_plottable = true;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);

 public:
  Acad::ErrorStatus comments(const ACHAR*& text) const;
  Acad::ErrorStatus setComments(const ACHAR* text);
  double patternLength() const { return m_patternLength; }
  int numDashes() const { return int(m_dashes.size()); }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  // One element of the pattern: a dash (positive), a gap (negative) or a dot, with
  // the shape or text a complex linetype draws there (group 74 bits 2 text, 4 shape).
  struct Dash {
    double length = 0.0;
    Adesk::Int16 kind = 0, shape = 0;
    AcDbObjectId style;
    double scale = 1.0, rotation = 0.0;
    AcGeVector2d offset;
    std::wstring text;
  };
  std::wstring m_comments;
  double m_patternLength = 0.0;
  std::vector<Dash> m_dashes;
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);

 public:
  double textSize() const { return m_textSize; }
  Acad::ErrorStatus setTextSize(double size);
  double xScale() const { return m_xScale; }
  Acad::ErrorStatus setXScale(double scale);
  double obliquingAngle() const { return m_oblique; }
  Acad::ErrorStatus setObliquingAngle(double angle);
  double priorSize() const { return m_priorSize; }
  Acad::ErrorStatus fileName(const ACHAR*& name) const;
  Acad::ErrorStatus setFileName(const ACHAR* name);
  Acad::ErrorStatus bigFontFileName(const ACHAR*& name) const;
  Acad::ErrorStatus setBigFontFileName(const ACHAR* name);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  double m_textSize = 0.0, m_xScale = 1.0, m_oblique = 0.0, m_priorSize = 2.5;
  std::wstring m_fileName = L"txt", m_bigFont;
  Adesk::Int16 m_generation = 0;
};

class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbRegAppTableRecord);

 public:
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
};

// Records of the view-related tables: their data past the name is filed unchanged.
#define VANTOR_RAW_RECORD(RECORD)                                                  \
  class RECORD : public AcDbSymbolTableRecord {                                    \
    ACRX_DECLARE_MEMBERS(RECORD);                                                  \
                                                                                   \
   public:                                                                         \
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;                   \
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;            \
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;                   \
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;            \
    std::vector<std::pair<int, std::wstring>> rawItems;                            \
  }
VANTOR_RAW_RECORD(AcDbViewportTableRecord);
VANTOR_RAW_RECORD(AcDbUCSTableRecord);
VANTOR_RAW_RECORD(AcDbDimStyleTableRecord);
#undef VANTOR_RAW_RECORD

// A named view: the window of the drawing a viewport shows and how it looks at it.
// acedSetCurrentView takes one (not added to the table) to set the current view.
class AcDbViewTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbViewTableRecord);

 public:
  // Centre in display coordinates; height and width of the window.
  AcGePoint2d centerPoint() const { return m_center; }
  void setCenterPoint(const AcGePoint2d& center);
  double height() const { return m_height; }
  void setHeight(double height);
  double width() const { return m_width; }
  void setWidth(double width);
  AcGePoint3d target() const { return m_target; }
  void setTarget(const AcGePoint3d& target);
  AcGeVector3d viewDirection() const { return m_direction; }
  void setViewDirection(const AcGeVector3d& direction);
  double viewTwist() const { return m_twist; }
  void setViewTwist(double angle);
  double lensLength() const { return m_lens; }
  void setLensLength(double length);
  double frontClipDistance() const { return m_front; }
  void setFrontClipDistance(double distance);
  double backClipDistance() const { return m_back; }
  void setBackClipDistance(double distance);
  // The view-mode bits: 1 perspective, 2 front clipping, 4 back clipping, 16 front
  // clipping not at the camera.
  bool perspectiveEnabled() const { return m_mode & 1; }
  void setPerspectiveEnabled(bool enabled);
  bool frontClipEnabled() const { return m_mode & 2; }
  void setFrontClipEnabled(bool enabled);
  bool backClipEnabled() const { return m_mode & 4; }
  void setBackClipEnabled(bool enabled);
  bool frontClipAtEye() const { return !(m_mode & 16); }
  void setFrontClipAtEye(bool atEye);
  int viewMode() const { return m_mode; }
  bool isPaperspaceView() const { return m_flags & 1; }
  void setIsPaperspaceView(bool paperspace);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint2d m_center;
  double m_height = 1.0, m_width = 1.0;
  AcGePoint3d m_target;
  AcGeVector3d m_direction{0, 0, 1};
  double m_twist = 0.0, m_lens = 50.0, m_front = 0.0, m_back = 0.0;
  int m_mode = 0;
};

// Symbol-name rules of this platform: 1 to 255 characters, no control characters,
// none of < > / \ " : ; ? * = ` , and no vertical bar unless allowed; no leading or
// trailing space.
class AcDbSymbolUtilities {
 public:
  class Services {
   public:
    Acad::ErrorStatus validateSymbolName(const ACHAR* name, bool allowVerticalBar) const;
  };
  static const Services* servicesPtr();
};
