#include "volume_records.h"

namespace {

template <class T>
void DeleteAll(CTypedPtrArray<CPtrArray, T*>& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete records[i];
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
