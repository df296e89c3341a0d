// The part data fields of a catalog size or a network part, filed as two
// lists, numbers and texts, so that each field takes two items; a size's
// numbers come before its one text ("PrtID"), so the order survives.
#pragma once

#include "field_filing.h"

#include "civil/pipe_catalog.h"

#include <vector>

namespace vantor::civil::detail {

template <class Filer>
void filePartDataFields(Filer& f, std::vector<PartDataField>& fields)
{
    std::vector<PartDataField> numbers, texts;
    if constexpr (!Filer::reading)
        for (const PartDataField& field : fields)
            (field.isText ? texts : numbers).push_back(field);
    fileList(f, 93, numbers, [&](PartDataField& field) {
        f.text(301, field.context);
        f.real(140, field.number);
    });
    fileList(f, 94, texts, [&](PartDataField& field) {
        f.text(302, field.context);
        f.text(303, field.text);
        field.isText = true;
    });
    if constexpr (Filer::reading) {
        fields = std::move(numbers);
        fields.insert(fields.end(), texts.begin(), texts.end());
    }
}

} // namespace vantor::civil::detail
