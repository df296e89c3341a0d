/*
 * Forwards the layer listing for dialogs to the shared drawing helper.
 */
#include "layer_names.h"

#include "drawing_helpers.h"

int CollectLayerNames(CStringArray* names)
{
    return GetLayerNames(CString(), names);
}
