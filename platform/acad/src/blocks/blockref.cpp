/*
 * Keeps block references, and the attribute definitions and attributes that extend a text with a
 * tag. A reference holds a block id, a world position, scale factors, a rotation and a normal;
 * blockTransform combines them into the matrix from block to world coordinates, and transformBy
 * updates them from a matrix applied to the reference. setAttributeFromBlock takes such a matrix
 * to place an attribute made from its definition. The DWG methods read fields back in exactly the
 * order they were written, while the DXF methods go by group codes behind a subclass marker, after
 * the base class's part.
 */
#include "acad/dbblockref.h"

#include "acad/dbsymtb.h"

#include "../curves/vertex_list.h"
#include "../db/internal.h"
#include "../ent/filing.h"

#include <algorithm>
#include <cmath>

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, 0, 0, 0, INSERT, ObjectDBX)
ACRX_DXF_DEFINE_MEMBERS(AcDbAttributeDefinition, AcDbText, 0, 0, 0, ATTDEF, ObjectDBX)
ACRX_DXF_DEFINE_MEMBERS(AcDbAttribute, AcDbText, 0, 0, 0, ATTRIB, ObjectDBX)

// --- attribute definitions and attributes ---

namespace {

// The groups an attribute and its definition file alike behind the tag: field length
// (73), vertical mode (74) and the lock of the position in the block (280). A 280
// before the tag is the version of the subclass data (R2010 and later); it is 0.
struct AttributeTail {
  // These refer to the object being read, so read stores straight into it; a tail must not outlive
  // the dxfInFields call that makes it.
  Adesk::UInt16& fieldLength;
  bool& lockPosition;
  AcDbText& text;
  bool tagRead = false;

  void read(AcDbDxfFiler* f, const resbuf& rb) {
    switch (rb.restype) {
      // The caller's lambda stores the tag's text; here group 2 only marks that a later 280 is the
      // lock and no longer the version.
      case 2: tagRead = true; break;
      case 73: fieldLength = Adesk::UInt16(rb.resval.rint); break;
      // A mode outside kTextBase to kTextTop is never cast to the enum; the text keeps the mode it
      // had.
      case 74:
        if (!droppedOutOfRange(f, 74, rb.resval.rint, AcDb::kTextBase, AcDb::kTextTop))
          text.setVerticalMode(AcDb::TextVertMode(rb.resval.rint));
        break;
      case 280:
        if (tagRead) lockPosition = rb.resval.rint != 0;
        break;
      default: break;
    }
  }
};

// Leaves out values equal to the defaults. Call it after the tag is written: the reader takes a
// 280 for the lock only once it has met group 2.
void writeAttributeTail(AcDbDxfFiler* f, Adesk::UInt16 fieldLength, bool lockPosition, AcDb::TextVertMode vertical) {
  if (fieldLength != 0) f->writeInt16(73, Adesk::Int16(fieldLength));
  if (vertical != AcDb::kTextBase) f->writeInt16(74, Adesk::Int16(vertical));
  if (lockPosition) f->writeInt16(280, 1);
}

}  // namespace

AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                                                 const ACHAR* prompt, AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(tag ? tag : L""), m_prompt(prompt ? prompt : L"") {}

Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* tag) {
  // Null and empty tags are turned away before anything changes.
  if (!tag || !*tag) return Acad::eInvalidInput;
  VANTOR_SET(m_tag = tag);
}
Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* p) { VANTOR_SET(m_prompt = p ? p : L""); }
// Bit 1 of the flags means invisible and bit 2 constant. Each setter touches its own bit alone:
// flags of 3 made visible become 2.
Acad::ErrorStatus AcDbAttributeDefinition::setInvisible(bool v) { VANTOR_SET(m_flags = v ? m_flags | 1 : m_flags & ~1); }
Acad::ErrorStatus AcDbAttributeDefinition::setConstant(bool v) { VANTOR_SET(m_flags = v ? m_flags | 2 : m_flags & ~2); }
Acad::ErrorStatus AcDbAttributeDefinition::setFieldLength(Adesk::UInt16 n) { VANTOR_SET(m_fieldLength = n); }
Acad::ErrorStatus AcDbAttributeDefinition::setLockPositionInBlock(bool v) { VANTOR_SET(m_lockPosition = v); }

// The values go out without codes, so their order and types are the format: a field added here
// must be added at the same place in dwgInFields.
Acad::ErrorStatus AcDbAttributeDefinition::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbText::dwgOutFields(f);
  f->writeString(m_tag.c_str());
  f->writeString(m_prompt.c_str());
  f->writeInt32(m_flags);
  f->writeUInt16(m_fieldLength);
  f->writeBool(m_lockPosition);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttributeDefinition::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbText::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::Int32 flags = 0;
  f->readString(m_tag);
  f->readString(m_prompt);
  f->readInt32(&flags);
  f->readUInt16(&m_fieldLength);
  f->readBool(&m_lockPosition);
  m_flags = flags;
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttributeDefinition::dxfOutFields(AcDbDxfFiler* f) const {
  // The entity part and the text section are written separately instead of through
  // AcDbText::dxfOutFields. The vertical mode goes out as 74 in the tail, under this class's own
  // marker.
  AcDbEntity::dxfOutFields(f);
  dxfOutTextSection(f);
  f->writeString(100, L"AcDbAttributeDefinition");
  if (m_lockPosition) f->writeInt16(280, 0);  // the version, which a lock position's 280 needs before it
  f->writeString(3, m_prompt.c_str());
  f->writeString(2, m_tag.c_str());
  f->writeInt16(70, Adesk::Int16(m_flags));
  writeAttributeTail(f, m_fieldLength, m_lockPosition, verticalMode());
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttributeDefinition::dxfInFields(AcDbDxfFiler* f) {
  // The text's part has to be read first, as it stands before this marker. Without the marker the
  // tag, prompt and flags stay as they were and the filer's status is the answer.
  if (AcDbText::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbAttributeDefinition"))
    return f->filerStatus();
  // Stands outside the lambda because tagRead has to last from one item to the next.
  AttributeTail tail{m_fieldLength, m_lockPosition, *this};
  return readItems(f, [this, f, &tail](const resbuf& rb) {
    if (rb.restype == 3) m_prompt = rb.resval.rstring ? rb.resval.rstring : L"";
    if (rb.restype == 2) m_tag = rb.resval.rstring ? rb.resval.rstring : L"";
    if (rb.restype == 70) m_flags = rb.resval.rint;
    tail.read(f, rb);
  });
}

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag, AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(tag ? tag : L"") {}

Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* tag) {
  if (!tag || !*tag) return Acad::eInvalidInput;
  VANTOR_SET(m_tag = tag);
}
Acad::ErrorStatus AcDbAttribute::setInvisible(bool v) { VANTOR_SET(m_flags = v ? m_flags | 1 : m_flags & ~1); }
Acad::ErrorStatus AcDbAttribute::setFieldLength(Adesk::UInt16 n) { VANTOR_SET(m_fieldLength = n); }
Acad::ErrorStatus AcDbAttribute::setLockPositionInBlock(bool v) { VANTOR_SET(m_lockPosition = v); }

// Copies the definition's text settings in block coordinates, then lets transformBy carry
// position, height and rotation to the world together. A definition at (1,0,0) under a move by
// (10,5,0) puts the attribute at (11,5,0). The first step that fails ends the chain and its status
// is returned.
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* def,
                                                       const AcGeMatrix3d& blockTransform) {
  if (!def) return Acad::eNullObjectPointer;
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  Acad::ErrorStatus es = setTextString(def->textStringConst());
  if (es == Acad::eOk) es = setPosition(def->position());
  // A definition without a positive height, or below without a text style, leaves the attribute's
  // own in place.
  if (es == Acad::eOk && def->height() > 0.0) es = setHeight(def->height());
  if (es == Acad::eOk) es = setRotation(def->rotation());
  if (es == Acad::eOk && !def->textStyle().isNull()) es = setTextStyle(def->textStyle());
  if (es == Acad::eOk) es = transformBy(blockTransform);
  if (es == Acad::eOk) {
    // Reached only when every step before succeeded. Of the definition's flags just the invisible
    // bit is carried over; the constant bit is not.
    m_tag = def->tagConst();
    m_flags = def->isInvisible() ? 1 : 0;
  }
  return es;
}

Acad::ErrorStatus AcDbAttribute::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbText::dwgOutFields(f);
  f->writeString(m_tag.c_str());
  f->writeInt32(m_flags);
  f->writeUInt16(m_fieldLength);
  f->writeBool(m_lockPosition);
  return f->filerStatus();
}
// Same sequence as the definition's, but with no prompt between tag and flags, so the two streams
// are not interchangeable.
Acad::ErrorStatus AcDbAttribute::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbText::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::Int32 flags = 0;
  f->readString(m_tag);
  f->readInt32(&flags);
  f->readUInt16(&m_fieldLength);
  f->readBool(&m_lockPosition);
  m_flags = flags;
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttribute::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  dxfOutTextSection(f);
  f->writeString(100, L"AcDbAttribute");
  if (m_lockPosition) f->writeInt16(280, 0);  // the version, which a lock position's 280 needs before it
  f->writeString(2, m_tag.c_str());
  f->writeInt16(70, Adesk::Int16(m_flags));
  writeAttributeTail(f, m_fieldLength, m_lockPosition, verticalMode());
  return f->filerStatus();
}
Acad::ErrorStatus AcDbAttribute::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbText::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbAttribute")) return f->filerStatus();
  // Works as for the definition, with tagRead kept across items; there is no group 3 to read, as
  // an attribute has no prompt.
  AttributeTail tail{m_fieldLength, m_lockPosition, *this};
  return readItems(f, [this, f, &tail](const resbuf& rb) {
    if (rb.restype == 2) m_tag = rb.resval.rstring ? rb.resval.rstring : L"";
    if (rb.restype == 70) m_flags = rb.resval.rint;
    tail.read(f, rb);
  });
}

// --- block references ---

AcDbBlockReference::AcDbBlockReference()
    : m_attributes(std::make_unique<vantor::curves::VertexList<AcDbAttribute>>(this)) {}

// Delegates so that the attribute list exists here too: the other methods use m_attributes without
// a null test.
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec)
    : AcDbBlockReference() {
  m_position = position;
  m_block = blockTableRec;
}

// Defined here, where VertexList is a complete type, as deleting the list requires.
AcDbBlockReference::~AcDbBlockReference() = default;

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id) { VANTOR_SET(m_block = id); }
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_position = p); }
Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s) {
  // A zero factor would flatten the block and leave blockTransform without an inverse. Negative
  // factors are accepted.
  if (s.sx == 0.0 || s.sy == 0.0 || s.sz == 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((s), m_scale = s);
}
Acad::ErrorStatus AcDbBlockReference::setRotation(double a) { VANTOR_SET_FINITE((a), m_rotation = a); }
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n) {
  // A zero vector has no direction to normalize, so it is refused first. Unit length matters:
  // blockTransform takes its short way only when z is exactly 1.
  if (n.isZeroLength()) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((n), m_normal = n.normal());
}

// Takes block coordinates to world coordinates. When the block record cannot be found, the base
// point stays at the origin and the rest still applies.
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGePoint3d base;
  if (auto* btr = peek<AcDbBlockTableRecord>(m_block)) base = btr->origin();
  // A level reference (nearly every one) has no plane to turn into, and its
  // scale and base point are applied by hand: the very sums the products
  // below make, at a fraction of their cost for a picture of many references.
  if (m_normal.x == 0.0 && m_normal.y == 0.0 && m_normal.z == 1.0) {
    AcGeMatrix3d m = AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis);
    const double factor[3] = {m_scale.sx, m_scale.sy, m_scale.sz};
    for (unsigned i = 0; i < 3; ++i) {
      double shift = 0.0;
      for (unsigned j = 0; j < 3; ++j) {
        // Scaling column j gives rotation times scale, and shift gathers that row times the
        // negated base point. With no rotation, scale 2, base x 1 and position x 10, row 0 gets
        // shift -2 and last column 8, so block x 3 lands at 14. Adding 0.0 turns a negative zero
        // into a plain one, as a sum started at 0.0 does.
        m(i, j) = 0.0 + m(i, j) * factor[j];
        shift += m(i, j) * -base[j];
      }
      m(i, 3) = shift + m_position[i];
    }
    return m;
  }
  AcGeMatrix3d scale;
  scale(0, 0) = m_scale.sx;
  scale(1, 1) = m_scale.sy;
  scale(2, 2) = m_scale.sz;
  // The position is a world point; rotation and scale act in the normal's plane.
  const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_normal);
  // Applies from right to left: base point to the origin, scale, rotation, turn into the plane,
  // move to the position. Scaling after the rotation would skew a block with unequal factors.
  return AcGeMatrix3d::translation(m_position.asVector()) * plane *
         AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * scale *
         AcGeMatrix3d::translation(-base.asVector());
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attribute) {
  AcDbObjectId id;
  return appendAttribute(id, attribute);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  return m_attributes->append(attribute, id);
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const { return m_attributes->iterator(); }

Acad::ErrorStatus AcDbBlockReference::openAttribute(AcDbAttribute*& attribute, AcDbObjectId id,
                                                    AcDb::OpenMode mode, bool openErasedOne) const {
  return acdbOpenObject(attribute, id, mode, openErasedOne);
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  // Unequal scaling or shear could leave the block's axes no longer at right angles, which one
  // rotation and three factors cannot express.
  if (!xform.isUniScaledOrtho()) return Acad::eInvalidInput;
  assertWriteEnabled();
  // The block's x direction in the world. It depends on the old normal and rotation, so it must be
  // taken before either is overwritten.
  const AcGeVector3d x = AcGeMatrix3d::planeToWorld(m_normal) *
                         AcGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  m_position = xform * m_position;
  m_normal = (xform * m_normal).normal();
  // The moved x direction as seen in the new normal's plane gives the new rotation. Its length
  // does not matter to atan2: rotation 0 turned a quarter about Z gives d = (0,1) and a rotation
  // of pi/2.
  const AcGeVector3d d = AcGeMatrix3d::worldToPlane(m_normal) * (xform * x);
  m_rotation = std::atan2(d.y, d.x);
  const double s = xform.scale();
  // A mirror turns the block over: its x scale changes sign.
  m_scale = m_scale * AcGeScale3d(xform.det() < 0.0 ? -s : s, s, s);
  // Spacings are lengths, so they grow with the scale: 5 becomes 10 under a scale of 2.
  m_columnSpacing *= s;
  m_rowSpacing *= s;
  // Attributes hold positions of their own rather than following the reference's matrix, so they
  // would stay behind if not transformed too.
  for (size_t i = 0; i < m_attributes->size(); ++i)
    m_attributes->modify(i, [&](AcDbAttribute& a) { return a.transformBy(xform); });
  return Acad::eOk;
}

// dwgInFields mirrors this sequence, down to the three factors and the rotation in one loop. The
// attributes are not part of these fields.
Acad::ErrorStatus AcDbBlockReference::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeHardPointerId(m_block);
  f->writePoint3d(m_position);
  for (double d : {m_scale.sx, m_scale.sy, m_scale.sz, m_rotation}) f->writeDouble(d);
  f->writeVector3d(m_normal);
  f->writeInt16(m_columns);
  f->writeInt16(m_rows);
  f->writeDouble(m_columnSpacing);
  f->writeDouble(m_rowSpacing);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbEntity::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readHardPointerId(&m_block);
  f->readPoint3d(&m_position);
  for (double* d : {&m_scale.sx, &m_scale.sy, &m_scale.sz, &m_rotation}) f->readDouble(d);
  f->readVector3d(&m_normal);
  f->readInt16(&m_columns);
  f->readInt16(&m_rows);
  f->readDouble(&m_columnSpacing);
  f->readDouble(&m_rowSpacing);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  const bool grid = m_columns > 1 || m_rows > 1;
  // More than one column or row makes a grid: 3 columns by 1 row is filed as an MINSERT with 70 =
  // 3 and 71 = 1, while 1 by 1 is a plain reference without those groups.
  f->writeString(100, grid ? L"AcDbMInsertBlock" : L"AcDbBlockReference");
  // Group 66 announces that attribute entities follow the insert.
  if (m_attributes->size() > 0) f->writeInt16(66, 1);
  auto* btr = peek<AcDbBlockTableRecord>(m_block);
  // DXF names the block instead of giving its id; a reference whose block cannot be found is filed
  // with an empty name.
  f->writeString(2, btr ? btr->nameText().c_str() : L"");
  // The position is kept in world coordinates but filed in the plane of the normal, and
  // dxfInFields turns it back.
  f->writePoint3d(10, filedFromWorld(m_normal, m_position));
  // Factors of 1 and a rotation of 0 are left out; on reading, a missing group leaves the object's
  // value untouched.
  if (m_scale.sx != 1.0) f->writeDouble(41, m_scale.sx);
  if (m_scale.sy != 1.0) f->writeDouble(42, m_scale.sy);
  if (m_scale.sz != 1.0) f->writeDouble(43, m_scale.sz);
  if (m_rotation != 0.0) f->writeAngle(50, m_rotation);
  if (grid) {
    f->writeInt16(70, m_columns);
    f->writeInt16(71, m_rows);
    f->writeDouble(44, m_columnSpacing);
    f->writeDouble(45, m_rowSpacing);
  }
  writeNormal(f, m_normal);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* f) {
  // Rows and columns of one block (MINSERT) come under a marker of their own.
  if (AcDbEntity::dxfInFields(f) != Acad::eOk ||
      !(f->atSubclassData(L"AcDbBlockReference") || f->atSubclassData(L"AcDbMInsertBlock")))
    return f->filerStatus();
  const Acad::ErrorStatus es = readItems(f, [this, f](const resbuf& rb) {
    switch (rb.restype) {
      case 2:
        // The name is looked up in the block table of the filer's database, so the block's record
        // must already be there. Without a database or table, m_block stays as it is.
        if (auto* db = f->database())
          if (auto* table = peek<AcDbSymbolTable>(db->blockTableId()))
            m_block = table->findRecord(rb.resval.rstring ? rb.resval.rstring : L"");
        break;
      case 10: m_position = pointOf(rb); break;
      case 41: m_scale.sx = rb.resval.rreal; break;
      case 42: m_scale.sy = rb.resval.rreal; break;
      case 43: m_scale.sz = rb.resval.rreal; break;
      case 50: m_rotation = radians(rb.resval.rreal); break;
      case 210: m_normal = normalOf(f, rb); break;
      // A count of 0 or less becomes 1, so a filed grid of 0 by 4 is read as 1 by 4.
      case 70: m_columns = std::max<Adesk::Int16>(rb.resval.rint, 1); break;
      case 71: m_rows = std::max<Adesk::Int16>(rb.resval.rint, 1); break;
      case 44: m_columnSpacing = rb.resval.rreal; break;
      case 45: m_rowSpacing = rb.resval.rreal; break;
      default: break;
    }
  });
  // Has to wait until all items are read: the normal (210) may come after the position (10), and
  // the position can be turned to the world only with the final normal.
  m_position = worldFromFiled(m_normal, m_position);
  return es;
}
