/*
 * Reads the names of the drawing's surfaces and surface styles into a string array, both through
 * one template that walks a COM collection. Names left from an earlier call are dropped first, so
 * a missing collection gives an empty list and 0.
 */
#include "import_dialogs.h"
#include "part_access.h"

#include "civil/aecc_surfaces.h"

namespace isybau {

namespace {

template <class Item, class Collection>
int ListItemNames(Collection* collection, CStringArray& names)
{
    names.RemoveAll();
    long count = 0;
    if (!collection || FAILED(collection->get_Count(&count)))
        return 0;
    for (long i = 0; i < count; ++i) {
        CComPtr<Item> item;
        CComBSTR name;
        // Items that cannot be fetched or named are skipped, so a position in names need not be
        // the item's position in the collection.
        if (SUCCEEDED(collection->Item(Index(i), &item)) && item && SUCCEEDED(item->get_Name(&name)))
            names.Add(name.m_str ? name.m_str : L"");
    }
    return static_cast<int>(names.GetSize());
}

}  // namespace

int ListSurfaceNames(CivilSession& session, CStringArray& names)
{
    return ListItemNames<IAeccSurface>(session.surfaces.p, names);
}

int ListSurfaceStyleNames(CivilSession& session, CStringArray& names)
{
    CComPtr<IAeccSurfaceStyles> styles;
    if (!session.landDatabase || FAILED(session.landDatabase->get_SurfaceStyles(&styles)) || !styles) {
        // The template is not reached on this path, so the list is emptied here.
        names.RemoveAll();
        return 0;
    }
    return ListItemNames<IAeccSurfaceStyle>(styles.p, names);
}

}  // namespace isybau
