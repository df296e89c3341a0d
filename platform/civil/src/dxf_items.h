// Reading a civil object's own DXF section as a list of items, so that
// repeated groups (entities, parts, speeds) can be taken in order.
#pragma once

#include "acad/dbfiler.h"
#include "acad/dbid.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vantor::civil::detail {

struct DxfItem {
    int code = 0;
    double real = 0.0;
    long integer = 0;
    double point[3] = {0, 0, 0};
    std::wstring text;
    AcDbObjectId id;
};

// The items up to the next subclass marker or the end of the object.
std::vector<DxfItem> readDxfItems(AcDbDxfFiler* filer);

// Items in order; a missing or unexpected item marks the cursor failed.
class DxfCursor {
public:
    explicit DxfCursor(const std::vector<DxfItem>& items) : items_(items) {}
    bool at(int code) const { return next_ < items_.size() && items_[next_].code == code; }
    const DxfItem* take(int code);
    double real(int code, double fallback = 0.0);
    long integer(int code, long fallback = 0);
    std::wstring text(int code);
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }
    bool done() const { return next_ >= items_.size(); }

private:
    const std::vector<DxfItem>& items_;
    std::size_t next_ = 0;
    bool failed_ = false;
};

} // namespace vantor::civil::detail
