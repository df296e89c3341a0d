// The civil entities of a drawing live in model space; their collections are
// the entities of one class that belong to an owner, in creation order.
#pragma once

#include "acad/dbentity.h"

#include <functional>
#include <vector>

class AcDbDatabase;

namespace vantor::civil::detail {

// Entities of the class (or derived) in model space that the test accepts.
// The test sees each object as it is, also while another caller has it open.
std::vector<AcDbObjectId> modelSpaceEntities(AcDbDatabase* database, AcRxClass* kind,
                                             const std::function<bool(const AcDbObject*)>& accept);

template <class T, class Accept>
std::vector<AcDbObjectId> modelSpaceEntitiesOf(AcDbDatabase* database, Accept&& accept)
{
    return modelSpaceEntities(database, T::desc(),
                              [&](const AcDbObject* o) { return accept(*static_cast<const T*>(o)); });
}

// How often a class's list was made by walking a model space, over all
// drawings: lets tests see which changes leave the lists as they are.
std::size_t modelSpaceWalks();

// How many entries the list of the class holds in the drawing (erased ones
// included): lets tests see that other entities stay out of it.
std::size_t modelSpaceListLength(AcDbDatabase* database, AcRxClass* kind);

// Appends a new entity to model space; on failure the entity is deleted.
Acad::ErrorStatus appendToModelSpace(AcDbDatabase* database, AcDbEntity* entity, AcDbObjectId& id);

} // namespace vantor::civil::detail
