// The ISYBAU fixed-column reader of every file type on the same input: a
// record the import would read keeps only blank or plain decimal numbers in
// its number fields, every line it keeps is at least 80 columns long, and no
// record holds more than nine numbered lines.
#include "fuzz_input.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "acad/hostsession.h"
#include "isy_h.h"
#include "isy_k.h"
#include "isy_lk.h"
#include "win/ui/driver.h"

namespace {

// Made once: each type connects to the civil layer and the LK type brings
// its block into the drawing; reading empties the records first.
std::unique_ptr<isybau::IsyK> k;
std::unique_ptr<isybau::IsyLk> lk;
std::unique_ptr<isybau::IsyH> h;

void Check(isybau::IsyType& type, const std::wstring& path)
{
    if (type.ReadFile(path.c_str()) < 1)
        return;
    type.DropBrokenRecords();
    for (isybau::IsyBlockArray* array : type.arrays) {
        if (!array)
            continue;
        for (INT_PTR r = 0; r < array->GetSize(); ++r) {
            const isybau::IsyBlock* record = array->GetAt(r);
            if (array->keyLength >= 0)
                vantor::fuzz::require(record->GetSize() <= 9);
            for (INT_PTR line = 0; line < record->GetSize(); ++line)
                vantor::fuzz::require(record->GetAt(line).IsEmpty() || record->GetAt(line).GetLength() >= 80);
            for (const isybau::FieldRule& rule : array->rules) {
                if (!rule.number)
                    continue;
                CString field;
                record->GetField(rule.line, rule.first, rule.last, field);
                vantor::fuzz::require(field.Trim(L' ').IsEmpty() || isybau::IsPlainNumber(field));
                vantor::fuzz::require(std::isfinite(record->GetDouble(rule.line, rule.first, rule.last)));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    k = std::make_unique<isybau::IsyK>();
    lk = std::make_unique<isybau::IsyLk>();
    h = std::make_unique<isybau::IsyH>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = vantor::fuzz::wide(vantor::fuzz::inputFile(data, size, ".K"));
    Check(*k, path);
    Check(*lk, path);
    Check(*h, path);
    // A rejected line shows a box; the answers are not kept from one input to the next.
    vantor::win::ui::DialogDriver::Instance().Reset();
    return 0;
}
