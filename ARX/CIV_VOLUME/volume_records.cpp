/*
 * Frees the records that the volume lists own through raw pointers; deleting a position or an axis
 * record frees the records below it in turn.
 */
#include "volume_records.h"

namespace {

template <class T>
void DeleteAll(CTypedPtrArray<CPtrArray, T*>& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete records[i];
    // Emptied so that a later destructor finds nothing to delete twice.
    records.RemoveAll();
}

}  // namespace

tKZ::~tKZ()
{
    DeleteAll(lines);
}

tPosition::~tPosition()
{
    DeleteAll(stations);
    DeleteAll(shapes);
    DeleteAll(surfaces);
}

thalign::~thalign()
{
    DeleteAll(elements);
}

VolumeContext::~VolumeContext()
{
    DeleteAll(lines);
    DeleteAll(positions);
}

void FreeVolumeData(VolumeContext& context, VolumeAxis& axis)
{
    DeleteAll(context.lines);
    DeleteAll(context.positions);
    DeleteAll(axis);
}

double LayerThickness(const VolumeContext& context, INT_PTR index)
{
    const std::vector<double>& read = context.layerThicknesses;
    if (read.empty())
        return context.thickness;
    // Past the end the last value holds: with 0.04 and 0.08 read, index 5 gives 0.08.
    return read[index < static_cast<INT_PTR>(read.size()) ? static_cast<size_t>(index) : read.size() - 1];
}
