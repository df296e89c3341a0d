/*
 * Frees the stations and their sections; each list is emptied after its objects are deleted, so
 * freeing twice does no harm.
 */
#include "section_set.h"

namespace civreb66 {

tprof::~tprof()
{
    for (INT_PTR i = 0; i < sections.GetSize(); ++i)
        delete sections[i];
    sections.RemoveAll();
}

tsectionset::~tsectionset()
{
    DeleteStations(*this);
}

void DeleteStations(tsectionset& set)
{
    for (INT_PTR i = 0; i < set.stationList.GetSize(); ++i)
        delete set.stationList[i];
    set.stationList.RemoveAll();
}

}  // namespace civreb66
