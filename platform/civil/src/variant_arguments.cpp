#include "variant_arguments.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantor::civil::detail {

bool pointOf(const VARIANT& value, Point2& point)
{
    std::vector<double> xy;
    if (!doublesOf(value, xy) || (xy.size() != 2 && xy.size() != 3))
        return false;
    if (!std::isfinite(xy[0]) || !std::isfinite(xy[1]))
        return false;
    point = {xy[0], xy[1]};
    return true;
}

bool pointFromVariant(const VARIANT& value, double xyz[3])
{
    std::vector<double> numbers;
    if (!doublesOf(value, numbers) || numbers.size() < 3)
        return false;
    std::copy_n(numbers.begin(), 3, xyz);
    return true;
}

bool indexOf(const VARIANT& value, long count, long& index)
{
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &value, 0, VT_I4)))
        return false;
    if (number.lVal < 0 || number.lVal >= count)
        return false;
    index = number.lVal;
    return true;
}

} // namespace vantor::civil::detail
