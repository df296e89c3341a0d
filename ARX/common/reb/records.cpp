#include "reb/records.h"

namespace reb {

void DeleteAxis(thalign* axis)
{
    if (!axis)
        return;
    DeleteRecords(axis->elements);
    delete axis;
}

void DeleteAxes(AxisArray& axes)
{
    for (INT_PTR i = 0; i < axes.GetSize(); ++i)
        DeleteAxis(axes[i]);
    axes.RemoveAll();
}

}  // namespace reb
