#pragma once
// Entities that own sub-entities: an old-style polyline its vertices, a block
// reference its attributes. Each sub-entity is an object of its own, owned by the
// entity (DXF files them after it, closed by a SEQEND).
#include <vector>

#include "acad/dbobject.h"

namespace vantor::db {

// True for the entities that file a sub-entity list (a polyline always, a block
// reference when it has attributes).
bool isComplex(const AcDbObject* obj);
// True for the classes that can own sub-entities (polylines, block references).
bool takesSubEntities(const AcDbObject* obj);
bool classTakesSubEntities(const AcRxClass* cls);
// The vertices and SEQEND of a complex entity kept as filed (a mesh), which follow it in
// its block, owned by it, as DXF files them; erased ones too. Empty for other entities.
std::vector<AcDbObjectId> keptSubEntities(const AcDbObject* obj);
// Every sub-entity of a complex entity, erased ones too, in order.
std::vector<AcDbObjectId> allSubEntities(const AcDbObject* obj);
// The live sub-entities of a complex entity, in order.
std::vector<AcDbObjectId> subEntities(const AcDbObject* obj);

// The further columns of a multi-line text, which writers of R2007 to R2013 file as
// texts of their own, linked by handle in its extended data (ACAD between
// ACAD_MTEXT_COLUMNS_BEGIN and _END): parts of the text that its edits take along.
// Empty for other entities.
std::vector<AcDbObjectId> linkedColumns(const AcDbObject* obj);

enum class Adoption { kTaken, kNotComplex, kMismatch };
// Appends sub (not in a drawing) as the next vertex or attribute of owner, which is
// open for write; sub then stays open for the caller to close.
Acad::ErrorStatus appendSubEntity(AcDbObject* owner, AcDbObject* sub, AcDbObjectId& subId);
// Makes sub (read from a file) the next vertex or attribute of owner.
Adoption adoptSubEntity(AcDbObject* owner, AcDbObject* sub);

}  // namespace vantor::db
