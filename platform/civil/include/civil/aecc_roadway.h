// The roadway application and its document. Corridors come with their own
// family; until then a drawing's corridor collection is empty.
#pragma once

#include "civil/aecc_ids.h"
#include "civil/aecc_object.h"

struct IAeccDocument;
struct IAeccApplication;
struct IAeccCorridors;

struct IAeccCorridors : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IDispatch** corridor) = 0;
 protected:
  ~IAeccCorridors() = default;
};

VANTOR_UUID(IAeccCorridors, "{6A7E0109-9C41-4B5A-8E2D-5F0C1B7A3D01}");
