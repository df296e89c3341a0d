/*
 * Edits and files single-line texts and points. Both keep world coordinates and angles in radians;
 * in DXF a text's two points are converted through its normal, while a point's position is filed
 * as it stands. A text's DXF data is split over two sections with the same marker, so its reader
 * runs one handler over both and converts the points at the end. Binary filing has no tags and
 * depends on equal order in reader and writer.
 */
#include "acad/dbpoint.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"
#include "../db/internal.h"
#include "filing.h"

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDbText, AcDbEntity, 0, 0, 0, TEXT, ObjectDBX)
ACRX_DXF_DEFINE_MEMBERS(AcDbPoint, AcDbEntity, 0, 0, 0, POINT, ObjectDBX)

AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* t, AcDbObjectId style, double height, double rotation)
    : m_position(position), m_text(text(t)), m_style(style), m_height(height), m_rotation(rotation) {}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_position = p); }
Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_alignment = p); }
Acad::ErrorStatus AcDbText::setHeight(double h) {
  // The form !(h > 0) refuses NaN as well as zero and negative heights; infinity is left for the
  // macro below.
  if (!(h > 0)) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((h), m_height = h);
}
Acad::ErrorStatus AcDbText::setWidthFactor(double w) {
  if (!(w > 0)) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((w), m_widthFactor = w);
}
Acad::ErrorStatus AcDbText::setRotation(double a) { VANTOR_SET_FINITE((a), m_rotation = a); }
Acad::ErrorStatus AcDbText::setOblique(double a) { VANTOR_SET_FINITE((a), m_oblique = a); }
ACHAR* AcDbText::textString() const { return heapCopy(m_text); }
Acad::ErrorStatus AcDbText::setTextString(const ACHAR* t) { VANTOR_SET(m_text = text(t)); }
Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId id) {
  // The id must lead to a text style record, so a null id or one of another kind of object is
  // refused and the old style stays.
  if (!peek<AcDbTextStyleTableRecord>(id)) return Acad::eInvalidInput;
  VANTOR_SET(m_style = id);
}
Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode m) {
  // A caller can cast any number to the enum, so the range is checked here. It relies on kTextLeft
  // and kTextFit being the lowest and highest modes.
  if (m < AcDb::kTextLeft || m > AcDb::kTextFit) return Acad::eInvalidInput;
  VANTOR_SET(m_horz = m);
}
Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode m) {
  if (m < AcDb::kTextBase || m > AcDb::kTextTop) return Acad::eInvalidInput;
  VANTOR_SET(m_vert = m);
}
Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& n) {
  if (n.length() == 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((n), m_normal = n.normal());
}
Acad::ErrorStatus AcDbText::setThickness(double t) { VANTOR_SET_FINITE((t), m_thickness = t); }
// Changes just bit 2 and leaves the others alone: 4 becomes 6 when set, and 6 goes back to 4 when
// cleared. mirrorInY does the same with bit 4, so the two can be combined.
Acad::ErrorStatus AcDbText::mirrorInX(bool m) {
  VANTOR_SET(m_generation = Adesk::Int16(m ? m_generation | 2 : m_generation & ~2));
}
Acad::ErrorStatus AcDbText::mirrorInY(bool m) {
  VANTOR_SET(m_generation = Adesk::Int16(m ? m_generation | 4 : m_generation & ~4));
}

void AcDbText::subSetDatabaseDefaults(AcDbDatabase* db) { m_style = db->textstyle(); }
// Replaces the style only if it is null or belongs to another database, unlike
// subSetDatabaseDefaults, which overwrites it in any case. The null test comes first, so
// database() is asked only of an id that is set.
void AcDbText::completeDefaults(AcDbDatabase* db) {
  AcDbEntity::completeDefaults(db);
  if (m_style.isNull() || m_style.database() != db) m_style = db->textstyle();
}

Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_position);
  f->writePoint3d(m_alignment);
  f->writeVector3d(m_normal);
  f->writeString(m_text.c_str());
  f->writeHardPointerId(m_style);
  // This order is the format: dwgInFields lists the same five fields in the same order, and a swap
  // on one side alone would exchange their values.
  for (double d : {m_height, m_widthFactor, m_rotation, m_oblique, m_thickness}) f->writeDouble(d);
  f->writeInt16(Adesk::Int16(m_horz));
  f->writeInt16(Adesk::Int16(m_vert));
  f->writeInt16(m_generation);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbEntity::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readPoint3d(&m_position);
  f->readPoint3d(&m_alignment);
  f->readVector3d(&m_normal);
  f->readString(m_text);
  f->readHardPointerId(&m_style);
  for (double* d : {&m_height, &m_widthFactor, &m_rotation, &m_oblique, &m_thickness}) f->readDouble(d);
  // The modes are filed as 16-bit numbers, so they are read into locals of that size and cast to
  // the enums afterwards.
  Adesk::Int16 h = 0, v = 0;
  f->readInt16(&h);
  f->readInt16(&v);
  f->readInt16(&m_generation);
  m_horz = AcDb::TextHorzMode(h);
  m_vert = AcDb::TextVertMode(v);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbText::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  dxfOutTextSection(f);
  // The marker is written a second time because the vertical mode has a section of its own. It
  // appears even when the mode is kTextBase and no 73 follows.
  f->writeString(100, L"AcDbText");
  if (m_vert != AcDb::kTextBase) f->writeInt16(73, Adesk::Int16(m_vert));
  return f->filerStatus();
}

// Writes the first section. Values equal to their default are left out, and a reader then keeps
// what the object already has; the width factor's default is 1, not 0.
void AcDbText::dxfOutTextSection(AcDbDxfFiler* f) const {
  f->writeString(100, L"AcDbText");
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  // The conversion uses m_normal, which dxfInFields needs again to get the world point back.
  f->writePoint3d(10, filedFromWorld(m_normal, m_position));
  f->writeDouble(40, m_height);
  f->writeRawItem(1, m_text);  // by length: a NUL (^@) keeps the text after it
  if (m_rotation != 0.0) f->writeAngle(50, m_rotation);
  if (m_widthFactor != 1.0) f->writeDouble(41, m_widthFactor);
  if (m_oblique != 0.0) f->writeAngle(51, m_oblique);
  auto* style = peek<AcDbSymbolTableRecord>(m_style);
  // DXF names the style instead of pointing to it. When the id leads to no record, the name
  // Standard is filed in its place.
  f->writeString(7, style ? style->nameText().c_str() : L"Standard");
  if (m_generation != 0) f->writeInt16(71, m_generation);
  if (m_horz != AcDb::kTextLeft) f->writeInt16(72, Adesk::Int16(m_horz));
  if (!isDefaultAlignment()) f->writePoint3d(11, filedFromWorld(m_normal, m_alignment));
  writeNormal(f, m_normal);
}

Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbText")) return f->filerStatus();
  // One handler serves both sections, so a group is understood in whichever of them it stands.
  auto item = [this, f](const resbuf& rb) {
    switch (rb.restype) {
      case 39: m_thickness = rb.resval.rreal; break;
      case 10: m_position = pointOf(rb); break;
      case 11: m_alignment = pointOf(rb); break;
      case 40: m_height = rb.resval.rreal; break;
      case 1: m_text = textByLength(f, rb); break;
      // DXF angles are in degrees and the field is in radians, so 90 is stored as about 1.5708.
      case 50: m_rotation = radians(rb.resval.rreal); break;
      case 41: m_widthFactor = rb.resval.rreal; break;
      case 51: m_oblique = radians(rb.resval.rreal); break;
      case 7:
        // A style name can be looked up only in a database's table; with no database m_style stays
        // as it is.
        if (auto* db = f->database()) m_style = recordNamedInFile(db, db->textStyleTableId(), text(rb.resval.rstring));
        break;
      case 72:
        // A value reported as out of range is skipped, so the mode keeps its former value and the
        // enum never gets a number outside its range from here.
        if (!droppedOutOfRange(f, 72, rb.resval.rint, AcDb::kTextLeft, AcDb::kTextFit)) m_horz = AcDb::TextHorzMode(rb.resval.rint);
        break;
      case 71: m_generation = rb.resval.rint; break;
      case 73:
        // An attribute's 73 is its field length (files before R13 give every group in one section).
        if (isA() != AcDbText::desc()) break;
        if (!droppedOutOfRange(f, 73, rb.resval.rint, AcDb::kTextBase, AcDb::kTextTop)) m_vert = AcDb::TextVertMode(rb.resval.rint);
        break;
      case 210: m_normal = normalOf(f, rb); break;
      default: break;
    }
  };
  readItems(f, item);
  // The second section is optional: a file that has all groups in the first is read in full by the
  // first pass.
  if (f->atSubclassData(L"AcDbText")) readItems(f, item);
  // Both points are converted once, after the last section, because the normal (210) is written
  // after them. Converting in the handler would use the normal held before the file was read.
  m_position = worldFromFiled(m_normal, m_position);
  m_alignment = worldFromFiled(m_normal, m_alignment);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_position = p); }
Acad::ErrorStatus AcDbPoint::setThickness(double t) { VANTOR_SET_FINITE((t), m_thickness = t); }
Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& n) {
  if (n.length() == 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((n), m_normal = n.normal());
}
Acad::ErrorStatus AcDbPoint::setEcsRotation(double a) { VANTOR_SET_FINITE((a), m_ecsRotation = a); }

Acad::ErrorStatus AcDbPoint::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_position);
  f->writeVector3d(m_normal);
  f->writeDouble(m_thickness);
  f->writeDouble(m_ecsRotation);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPoint::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbEntity::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readPoint3d(&m_position);
  f->readVector3d(&m_normal);
  f->readDouble(&m_thickness);
  f->readDouble(&m_ecsRotation);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPoint::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, L"AcDbPoint");
  // The position goes out unconverted, so dxfInFields can store it at once, whether or not the
  // normal has been read.
  f->writePoint3d(10, m_position);
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  writeNormal(f, m_normal);
  if (m_ecsRotation != 0.0) f->writeAngle(50, m_ecsRotation);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbPoint::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbPoint")) return f->filerStatus();
  return readItems(f, [this, f](const resbuf& rb) {
    switch (rb.restype) {
      case 10: m_position = pointOf(rb); break;
      case 39: m_thickness = rb.resval.rreal; break;
      case 210: m_normal = normalOf(f, rb); break;
      // Filed in degrees and held in radians, as a text's rotation is.
      case 50: m_ecsRotation = radians(rb.resval.rreal); break;
      default: break;
    }
  });
}
