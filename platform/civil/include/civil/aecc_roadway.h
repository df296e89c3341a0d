// The roadway application and its document; the corridor interfaces are in
// aecc_corridors.h.
#pragma once

#include "civil/aecc_corridors.h"
#include "civil/aecc_ids.h"
#include "civil/aecc_object.h"
