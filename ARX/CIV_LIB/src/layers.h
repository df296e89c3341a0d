#pragma once
// The layer helper of the creating functions.

namespace civlib {

// Adds a layer of that name and colour index to the working database when
// it has none; true only when the layer was added.
bool CreateLayerIfMissing(const wchar_t* name, int colour);

}  // namespace civlib
