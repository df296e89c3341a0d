// Filing helpers of the civil database classes: a class's own DXF section read
// as a list of items, so that repeated groups (entities, parts, speeds) can be
// taken in order, and small reads of the binary filing.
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

// A class's own section: its subclass marker, then its items.
// eBadDxfSequence without the marker; the filer's status when reading failed.
Acad::ErrorStatus readDxfSection(AcDbDxfFiler* filer, const wchar_t* className, std::vector<DxfItem>& items);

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

// The end of a section read through a cursor: the filer's failure, else
// eInvalidResBuf for an item missing or left over.
Acad::ErrorStatus dxfSectionResult(AcDbDxfFiler* filer, const DxfCursor& in);

inline std::wstring readText(AcDbDwgFiler* filer)
{
    std::wstring text;
    filer->readString(text);
    return text;
}

inline double readReal(AcDbDwgFiler* filer)
{
    double value = 0.0;
    filer->readDouble(&value);
    return value;
}

} // namespace vantor::civil::detail
