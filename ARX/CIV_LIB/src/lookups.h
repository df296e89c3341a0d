#pragma once
// Finding civil objects by name in the drawing the connection holds.

#include "civil/aecc_interfaces.h"

namespace civlib {

// The connection's document and database; null when no connection is open.
IAeccDocument* heldDocument();
IAeccDatabase* heldDatabase();

// The first alignment of that name: among the alignments of no site when the
// site name says so, else in the sites of that name (every such site, or only
// the first when firstSiteOnly). A new reference, or null.
IAeccAlignment* findAlignment(const wchar_t* site, const wchar_t* name, bool firstSiteOnly);

// Hands a found reference to the caller through out, or releases it when the
// caller only asks whether it exists: 1 when found, else 0.
template <class Item>
int handOut(Item* found, Item** out)
{
    if (!found)
        return 0;
    if (out)
        *out = found;
    else
        found->Release();
    return 1;
}

}  // namespace civlib
