/*
 * Keeps one in-memory civil model for each database and tells whether a name is already taken in
 * it.
 */
#include "civil/civil_model.h"

#include "automation_objects.h"


namespace vantor::civil {

// Compares exactly, over the alignments without a site and those of every site.
bool CivilDrawing::alignmentNameInUse(const std::wstring& name) const
{
    for (const auto& a : sitelessAlignments)
        if (a->name == name)
            return true;
    for (const auto& s : sites)
        for (const auto& a : s->alignments)
            if (a->name == name)
                return true;
    return false;
}

bool CivilDrawing::siteNameInUse(const std::wstring& name) const
{
    for (const auto& s : sites)
        if (s->name == name)
            return true;
    return false;
}

namespace detail {
std::map<AcDbDatabase*, std::shared_ptr<CivilDrawing>>& drawings()
{
    static std::map<AcDbDatabase*, std::shared_ptr<CivilDrawing>> all;
    return all;
}
} // namespace detail

std::shared_ptr<CivilDrawing> civilDrawingOf(AcDbDatabase* database)
{
    // Indexing adds an empty slot for an unknown database, which is filled at once; later calls
    // share the same model.
    auto& slot = detail::drawings()[database];
    if (!slot)
        slot = std::make_shared<CivilDrawing>();
    return slot;
}

} // namespace vantor::civil
