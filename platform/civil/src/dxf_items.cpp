/*
 * Turns one class's part of a DXF object into a list of items and hands them out in order by
 * expected group code. readDxfSection checks the subclass marker and lets readDxfItems collect up
 * to the next one; a DxfCursor then walks the list. A mismatch stays recorded in the cursor, so a
 * reader can take all its values first and test for failure once at the end.
 */
#include "dxf_items.h"

#include "acad/resbuf.h"

namespace vantor::civil::detail {

std::vector<DxfItem> readDxfItems(AcDbDxfFiler* filer)
{
    std::vector<DxfItem> items;
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        if (rb.restype == 100) {
            // The marker is put back so that the next class's reader can still find it.
            filer->pushBackItem();
            break;
        }
        DxfItem item;
        item.code = rb.restype;
        // Fills only the field that fits the code's type; the others keep their defaults. An item
        // of a type not listed is still added with its code, so it counts as left over unless it
        // is taken.
        switch (acdbGroupCodeToType(item.code)) {
        case AcDb::kDwg3Real:
            for (int i = 0; i < 3; ++i)
                item.point[i] = rb.resval.rpoint[i];
            break;
        case AcDb::kDwgText:
            item.text = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case AcDb::kDwgReal:
            item.real = rb.resval.rreal;
            break;
        case AcDb::kDwgInt8:
        case AcDb::kDwgInt16:
            item.integer = rb.resval.rint;
            break;
        case AcDb::kDwgInt32:
            item.integer = rb.resval.rlong;
            break;
        case AcDb::kDwgHandle:
        case AcDb::kDwgSoftPointerId:
        case AcDb::kDwgHardPointerId:
        case AcDb::kDwgSoftOwnershipId:
        case AcDb::kDwgHardOwnershipId:
            item.id = AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0]));
            break;
        default:
            break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

Acad::ErrorStatus readDxfSection(AcDbDxfFiler* filer, const wchar_t* className, std::vector<DxfItem>& items)
{
    if (!filer->atSubclassData(className))
        return Acad::eBadDxfSequence;
    items = readDxfItems(filer);
    return filer->filerStatus();
}

Acad::ErrorStatus dxfSectionResult(AcDbDxfFiler* filer, const DxfCursor& in)
{
    // The filer's own error comes first, so a failed read isn't reported as a wrong item.
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    return in.failed() || !in.done() ? Acad::eInvalidResBuf : Acad::eOk;
}

// A mismatch does not advance: with items 40 and 41, take(41) returns null and a following
// take(40) still succeeds, but failed() stays true. The pointer refers into the caller's vector,
// which must outlive its use.
const DxfItem* DxfCursor::take(int code)
{
    if (!at(code)) {
        failed_ = true;
        return nullptr;
    }
    return &items_[next_++];
}

// Getting the fallback also marks the cursor failed, so an optional item has to be tested with
// at() first.
double DxfCursor::real(int code, double fallback)
{
    const DxfItem* item = take(code);
    return item ? item->real : fallback;
}

long DxfCursor::integer(int code, long fallback)
{
    const DxfItem* item = take(code);
    return item ? item->integer : fallback;
}

std::wstring DxfCursor::text(int code)
{
    const DxfItem* item = take(code);
    return item ? item->text : std::wstring();
}

} // namespace vantor::civil::detail
