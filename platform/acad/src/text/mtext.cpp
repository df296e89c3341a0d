/*
 * Holds a multi-line text entity: its setters, its transformation, an estimate of its extents, and
 * its filing to DWG and DXF. The DWG pair depends on order, so both methods must run through the
 * same fields in the same sequence; the DXF pair goes by group codes and leaves out many defaults.
 * The text's direction is stored twice, as an angle in the plane of the normal and as an optional
 * vector. The vector wins when it is not zero, so code that changes one has to keep the other in
 * step.
 */
#include "acad/dbmtext.h"

#include "acad/acutads.h"
#include "acad/dbextents.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/text_lines.h"
#include "acad/text_metrics.h"

#include "../db/internal.h"
#include "../ent/filing.h"
#include "../ent/sub_entities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDbMText, AcDbEntity, 0, 0, 0, MTEXT, ObjectDBX)

namespace {
// DXF carries long contents in pieces of at most 250 characters as filed: 3 for all but
// the last, 1 for it.
constexpr size_t kChunk = 250;

// The most characters a character of the contents takes in the file: a control
// character or a caret two (^J, "^ "), one outside Windows-1252 its \U+XXXX escape.
size_t filedLength(wchar_t ch) {
  if (ch < 0x20 || ch == L'^') return 2;
  if (ch < 0x80) return 1;
  // One for a character Windows-1252 has, seven for an escape such as \U+4E2D. A run of such
  // escapes therefore breaks after 35 characters: 35 * 7 = 245, and one more would pass 250.
  return toCp1252(std::wstring_view(&ch, 1)).size();
}

// Where the piece of the contents that starts at `pos` ends. A piece does not end on a
// caret, whose form depends on the character after it.
size_t pieceEnd(const std::wstring& text, size_t pos) {
  size_t end = pos, filed = 0;
  while (end < text.size() && filed + filedLength(text[end]) <= kChunk) filed += filedLength(text[end++]);
  // The last piece may end on a caret, as no character follows it in another piece.
  if (end == text.size()) return end;
  while (end > pos + 1 && text[end - 1] == L'^') --end;
  // Carets at the end move to the next piece: 248 plain characters and a caret fill 250, but the
  // piece ends after 248 if more text follows. The bound of pos + 1 leaves at least one character,
  // so that the writing loop always gets on.
  return end;
}
}  // namespace

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_location = p); }

// Freed by the caller with acutDelString, as every string the host hands out.
ACHAR* AcDbMText::contents() const { return heapCopy(m_contents); }

Acad::ErrorStatus AcDbMText::setContents(const ACHAR* text) {
  if (!text) return Acad::eInvalidInput;
  VANTOR_SET(m_contents = text);
}

Acad::ErrorStatus AcDbMText::setTextHeight(double h) {
  // Zero is kept out because the defaults below read a height of 0 as not set and replace it with
  // 2.5.
  if (h <= 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((h), m_height = h);
}

Acad::ErrorStatus AcDbMText::setWidth(double w) {
  // Zero is allowed and means that the text does not wrap.
  if (w < 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((w), m_width = w);
}

// The vector is cleared because dxfOutFields files it in preference to the angle; an old one would
// override the new rotation in the file.
Acad::ErrorStatus AcDbMText::setRotation(double a) { VANTOR_SET_FINITE((a), m_rotation = a; m_direction = AcGeVector3d(0, 0, 0)); }

Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a) {
  // The values run from 1 to 9, row by row, and getGeomExtents calculates with that order.
  if (a < kTopLeft || a > kBottomRight) return Acad::eInvalidInput;
  VANTOR_SET(m_attachment = a);
}

Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId id) { VANTOR_SET(m_style = id); }

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n) {
  // A zero vector has no direction and cannot be brought to unit length.
  if (n.isZeroLength()) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((n), m_normal = n.normal());
}

void AcDbMText::subSetDatabaseDefaults(AcDbDatabase* db) {
  m_style = db->textstyle();
  if (m_height == 0.0) m_height = 2.5;
}

void AcDbMText::completeDefaults(AcDbDatabase* db) {
  AcDbEntity::completeDefaults(db);
  // Unlike subSetDatabaseDefaults, this keeps a style that belongs to the same database and
  // replaces one that is null or comes from another.
  if (m_style.isNull() || m_style.database() != db) m_style = db->textstyle();
  if (m_height == 0.0) m_height = 2.5;
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& xform) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  // The text has a single height, so a matrix that stretches its axes differently or shears cannot
  // be expressed in its fields.
  if (!xform.isUniScaledOrtho()) return Acad::eInvalidInput;
  assertWriteEnabled();
  // The text direction turns with the matrix; its angle is measured in the new plane.
  const AcGeVector3d dir = AcGeMatrix3d::planeToWorld(m_normal) *
                           AcGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  // dir was taken with the old normal and had to be, as the next lines replace the normal and then
  // measure the turned direction in the new plane. For a quarter turn about z, a text along x gets
  // d = (0, 1, 0) and a rotation of pi / 2.
  m_location = xform * m_location;
  m_normal = (xform * m_normal).normal();
  const AcGeVector3d d = AcGeMatrix3d::worldToPlane(m_normal) * (xform * dir);
  m_rotation = std::atan2(d.y, d.x);
  // Dividing by the scale keeps the vector's length while it turns.
  if (!m_direction.isZeroLength()) m_direction = (xform * m_direction) / xform.scale();
  // Lengths grow with the scale: at scale 2 a height of 2.5 becomes 5. The rotation and the line
  // spacing factor are free of it.
  m_height *= xform.scale();
  m_width *= xform.scale();
  m_definedHeight *= xform.scale();
  // The further columns other writers file as texts of their own are part of it.
  for (AcDbObjectId id : vantor::db::linkedColumns(this)) {
    AcDbEntity* column = nullptr;
    // A column that cannot be opened for writing is passed over; the text itself has already been
    // transformed by then.
    if (acdbOpenAcDbEntity(column, id, AcDb::kForWrite) != Acad::eOk) continue;
    column->transformBy(xform);
    // transformBy leaves the extended data alone, so the column's data is moved by a call of its
    // own.
    column->xDataTransformBy(xform);
    column->close();
  }
  return Acad::eOk;
}

// An estimate from a fixed character width, not from the font: the longest line gives the width
// and the number of lines the height. The box is laid out in the text's own plane and its corners
// are then carried into the world.
Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const {
  using vantor::text::kCharWidth;
  using vantor::text::kLineSpacing;
  const std::vector<std::wstring> shown = vantor::text::mtextLines(m_contents, m_height, m_width);
  size_t longest = 0;
  for (const std::wstring& line : shown) longest = std::max(longest, line.size());
  // Empty contents count as one line, so the box keeps the text height with no width.
  const size_t lines = std::max<size_t>(shown.size(), 1);
  const double w = double(longest) * kCharWidth * m_height;
  const double h = m_height + double(lines - 1) * kLineSpacing * m_lineSpacingFactor * m_height;
  // Attachment 6 gives column 2 and row 1: left is -w, so the box ends at the location, and top is
  // h / 2, so it is centred on it in height.
  const int column = (int(m_attachment) - 1) % 3, row = (int(m_attachment) - 1) / 3;
  const double left = -w * 0.5 * column, top = h * 0.5 * row;
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  const AcGeVector3d dir = toWorld * AcGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  // Lies in the text's plane at a right angle to the writing direction; the box's height is
  // measured along it.
  const AcGeVector3d up = m_normal.crossProduct(dir);
  // Starts afresh, so nothing the caller had in extents is kept.
  extents = AcDbExtents();
  for (double x : {left, left + w})
    for (double y : {top - h, top}) extents.addPoint(m_location + dir * x + up * y);
  return Acad::eOk;
}

// The sequence and width of these writes are the format. A field added here must be read at the
// same place in dwgInFields, or whatever follows it is misread.
Acad::ErrorStatus AcDbMText::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_location);
  f->writeVector3d(m_normal);
  f->writeString(m_contents.c_str());
  for (double d : {m_height, m_width, m_definedHeight, m_rotation}) f->writeDouble(d);
  f->writeInt16(Adesk::Int16(m_attachment));
  f->writeHardPointerId(m_style);
  f->writeInt16(Adesk::Int16(m_lineSpacingStyle));
  f->writeDouble(m_lineSpacingFactor);
  for (Adesk::Int32 v : {Adesk::Int32(m_backgroundFlags), Adesk::Int32(m_backgroundIndex), m_backgroundRgb,
                         Adesk::Int32(m_backgroundTransparency)})
    f->writeInt32(v);
  f->writeString(m_backgroundColorName.c_str());
  f->writeDouble(m_backgroundScale);
  f->writeVector3d(m_direction);
  f->writeInt16(Adesk::Int16(m_flowDirection));
  return f->filerStatus();
}

Acad::ErrorStatus AcDbMText::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbEntity::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  // The enumeration and the integers of other types are read through locals of the filed width and
  // converted afterwards.
  Adesk::Int16 a = 0;
  f->readPoint3d(&m_location);
  f->readVector3d(&m_normal);
  f->readString(m_contents);
  for (double* d : {&m_height, &m_width, &m_definedHeight, &m_rotation}) f->readDouble(d);
  f->readInt16(&a);
  m_attachment = AttachmentPoint(a);
  f->readHardPointerId(&m_style);
  Adesk::Int16 spacing = 1;
  f->readInt16(&spacing);
  m_lineSpacingStyle = spacing;
  f->readDouble(&m_lineSpacingFactor);
  Adesk::Int32 flags = 0, index = -1, transparency = 0;
  for (Adesk::Int32* v : {&flags, &index, &m_backgroundRgb, &transparency}) f->readInt32(v);
  m_backgroundFlags = flags;
  m_backgroundIndex = index;
  m_backgroundTransparency = Adesk::UInt32(transparency);
  f->readString(m_backgroundColorName);
  f->readDouble(&m_backgroundScale);
  f->readVector3d(&m_direction);
  Adesk::Int16 flow = 1;
  f->readInt16(&flow);
  m_flowDirection = flow;
  return f->filerStatus();
}

Acad::ErrorStatus AcDbMText::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  // dxfInFields looks for this marker before it reads anything, so it comes ahead of the groups
  // below.
  f->writeString(100, L"AcDbMText");
  f->writePoint3d(10, m_location);
  f->writeDouble(40, m_height);
  // No width (text without wrapping) is filed as no group, as other writers do.
  if (m_width != 0.0) f->writeDouble(41, m_width);
  if (m_definedHeight != 0.0) f->writeDouble(46, m_definedHeight);
  f->writeInt16(71, Adesk::Int16(m_attachment));
  f->writeInt16(72, Adesk::Int16(m_flowDirection));
  // By length: a NUL (^@) inside the contents keeps the text after it.
  for (size_t pos = 0;;) {
    // 600 plain characters go out as two groups 3 of 250 and a group 1 of 100. Empty contents
    // still write one empty group 1, because the end is tested after the write.
    const size_t end = pieceEnd(m_contents, pos);
    f->writeRawItem(end == m_contents.size() ? 1 : 3, m_contents.substr(pos, end - pos));
    if (end == m_contents.size()) break;
    pos = end;
  }
  auto* style = peek<AcDbSymbolTableRecord>(m_style);
  // A style that cannot be resolved is filed as Standard, so the group always has a name.
  f->writeString(7, style ? style->nameText().c_str() : L"Standard");
  writeNormal(f, m_normal);
  // One or the other is filed, never both, and neither for a text without a vector whose angle is
  // 0.
  if (!m_direction.isZeroLength()) f->writeVector3d(11, m_direction);
  else if (m_rotation != 0.0) f->writeAngle(50, m_rotation);
  if (m_lineSpacingStyle != 1) f->writeInt16(73, Adesk::Int16(m_lineSpacingStyle));
  if (m_lineSpacingFactor != 1.0) f->writeDouble(44, m_lineSpacingFactor);
  if (m_backgroundFlags != 0) f->writeInt32(90, m_backgroundFlags);
  // 0 is a colour that gets filed; a negative index or RGB value means that none is set.
  if (m_backgroundIndex >= 0) f->writeInt16(63, Adesk::Int16(m_backgroundIndex));
  if (m_backgroundRgb >= 0) f->writeInt32(421, m_backgroundRgb);
  if (!m_backgroundColorName.empty()) f->writeString(431, m_backgroundColorName.c_str());
  // Readers know no default scale of a background: one that is on has its scale.
  if (m_backgroundFlags != 0 || m_backgroundScale != 1.5) f->writeDouble(45, m_backgroundScale);
  if (m_backgroundTransparency != 0) f->writeInt32(441, Adesk::Int32(m_backgroundTransparency));
  return f->filerStatus();
}

Acad::ErrorStatus AcDbMText::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbMText")) return f->filerStatus();
  // Kept apart until the end, so the contents come out right even if the group 1 stands before a
  // group 3.
  std::wstring pieces, last;
  Acad::ErrorStatus es = readItems(f, [&](const resbuf& rb) {
    switch (rb.restype) {
      case 10: m_location = pointOf(rb); break;
      case 40: m_height = rb.resval.rreal; break;
      case 41: m_width = rb.resval.rreal; break;
      case 46: m_definedHeight = rb.resval.rreal; break;
      case 71:
        // A value outside the nine attachments is dropped and the current one stays, since the
        // extents are calculated from it.
        if (!droppedOutOfRange(f, 71, rb.resval.rint, kTopLeft, kBottomRight)) m_attachment = AttachmentPoint(rb.resval.rint);
        break;
      case 3: pieces += textByLength(f, rb); break;
      case 1: last = textByLength(f, rb); break;
      case 50: m_rotation = radians(rb.resval.rreal); break;
      case 11: m_direction = vectorOf(rb); break;
      case 72:
        if (!droppedOutOfRange(f, 72, rb.resval.rint, 1, 5)) m_flowDirection = rb.resval.rint;
        break;
      case 210: m_normal = normalOf(f, rb); break;
      case 73:
        if (rb.resval.rint == 1 || rb.resval.rint == 2) m_lineSpacingStyle = rb.resval.rint;
        break;
      case 44:
        // Zero and negative factors are ignored, which leaves the current spacing in force.
        if (rb.resval.rreal > 0.0) m_lineSpacingFactor = rb.resval.rreal;
        break;
      case 90:
        // Accepts 0 to 31; a value with a higher bit, such as 32, is ignored as a whole, not cut
        // down to the known bits.
        if ((rb.resval.rlong & ~Adesk::Int32(0x1F)) == 0) m_backgroundFlags = rb.resval.rlong;
        break;
      case 63:
        if (rb.resval.rint >= 0 && rb.resval.rint <= 257) m_backgroundIndex = rb.resval.rint;
        break;
      case 421:
        // Takes 24 bits of colour. Negative numbers have higher bits set and fail too, so a file
        // cannot put the mark for no colour here.
        if ((rb.resval.rlong & ~Adesk::Int32(0xFFFFFF)) == 0) m_backgroundRgb = rb.resval.rlong;
        break;
      case 431: m_backgroundColorName = rb.resval.rstring ? rb.resval.rstring : L""; break;
      case 45:
        if (rb.resval.rreal > 0.0) m_backgroundScale = rb.resval.rreal;
        break;
      case 441: m_backgroundTransparency = Adesk::UInt32(rb.resval.rlong); break;
      case 7:
        // The style is filed by name and needs a database to look it up in; without one the
        // current style stays.
        if (auto* db = f->database())
          m_style = recordNamedInFile(db, db->textStyleTableId(), rb.resval.rstring ? rb.resval.rstring : L"");
        break;
      default: break;
    }
  });
  m_contents = pieces + last;
  // A direction, where one is filed, says the rotation (its angle in the text's plane).
  if (!m_direction.isZeroLength()) {
    // Done after the loop because the normal may be filed after the direction. The angle found
    // here replaces one from group 50, wherever that stood among the groups.
    const AcGeVector3d d = AcGeMatrix3d::worldToPlane(m_normal) * m_direction;
    m_rotation = std::atan2(d.y, d.x);
  }
  // The status of the reading is returned last, so contents and rotation are put together from
  // what was read even when it failed.
  return es;
}
