#pragma once
// Names the import dialogs list from the land side of the session.

#include "pipe_network_session.h"

namespace isybau {

// Surface names in collection order; unreadable items are passed over.
int ListSurfaceNames(CivilSession& session, CStringArray& names);
// Surface style names of the land database; 0 when there is no collection.
int ListSurfaceStyleNames(CivilSession& session, CStringArray& names);

}  // namespace isybau
