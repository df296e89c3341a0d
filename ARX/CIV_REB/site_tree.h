#pragma once
// The drawing's sites, alignments, profiles, profile views and surfaces as
// plain records for the exchange dialogs. The connection must be open.

#include "reb/records.h"

namespace civreb {

using SiteArray = CTypedPtrArray<CPtrArray, reb::tsite*>;
using SurfaceArray = CTypedPtrArray<CPtrArray, reb::tsurface*>;

// Frees the old tree, then lists the siteless alignments under a first site
// with an empty name, then each site; returns the number of sites listed.
int CollectSiteTree(SiteArray& sites);
// Deletes every record of the tree and empties it.
void FreeSiteTree(SiteArray& sites);
// Drops the sites that hold no alignment.
void DropEmptySites(SiteArray& sites);
// The TIN and TIN volume surfaces; returns their number.
int CollectSurfaces(SurfaceArray& surfaces);

}  // namespace civreb
