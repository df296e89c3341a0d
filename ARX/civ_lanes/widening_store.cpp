/*
 * Converts widening records to and from the flat chain of integer (70) and real (40) items kept in
 * the xrecord WIDENINGS. The chain has no record separators: the header's two value counts fix the
 * length of every record, so the writer refuses records of differing shape before it builds
 * anything. The reader rebuilds records one by one and picks up again after items that do not fit.
 * Both directions must keep the same reversed order of the left values.
 */
#include "widening_store.h"

#include <limits>

#include "alignment_data.h"
#include "xrecord_chain.h"

namespace {

constexpr int kMax16 = std::numeric_limits<short>::max();

bool Fits16(int value) { return value >= 0 && value <= kMax16; }

// The value counts are stored once, in the header, so a single record of another shape would shift
// everything read after it. An index equal to elementCount is refused because the reader accepts 0
// to elementCount - 1 only.
bool WritableAsStored(int elementCount, const TrazArray* widenings, int nLeft, int nRight)
{
    if (!Fits16(elementCount) || !Fits16(nLeft) || !Fits16(nRight))
        return false;
    for (int i = 0; i < widenings->GetSize(); ++i) {
        const traz* r = widenings->GetAt(i);
        if (r->leftValues.length() != nLeft || r->rightValues.length() != nRight)
            return false;
        if (r->elementIndex < 0 || r->elementIndex >= elementCount)
            return false;
    }
    return true;
}

}  // namespace

int ReadWidenings(const wchar_t* handle, int* elementCount, TrazArray* widenings)
{
    ChainHolder chain;
    const int status = ReadXrecordChain(LaneDataDictionary(handle), L"WIDENINGS", chain.out());
    if (status < 0)
        return status;
    const resbuf* rb = chain.get();
    int header[3] = {0, 0, 0};
    for (int& value : header) {
        if (rb == nullptr || rb->restype != 70)
            return -5;
        value = rb->resval.rint;
        // True on the first pass only, so the caller has the element count even when a later
        // header item turns out to be missing.
        if (&value == header && elementCount != nullptr)
            *elementCount = value;
        rb = rb->rbnext;
    }
    const int count = header[0];
    const int nLeft = header[1];
    const int nRight = header[2];
    if (count < 0 || nLeft < 0 || nRight < 0)
        return -5;
    int appended = 0;
    bool fault = false;
    while (rb != nullptr) {
        // An item that cannot open a record is skipped singly until an integer from 0 to count - 1
        // turns up; the fault is remembered and reading goes on.
        if (rb->restype != 70 || rb->resval.rint < 0 || rb->resval.rint >= count) {
            fault = true;
            rb = rb->rbnext;
            continue;
        }
        auto* record = new traz;
        record->arcIndex = -1;
        record->elementIndex = rb->resval.rint;
        record->station = 0.0;
        rb = rb->rbnext;
        bool complete = rb != nullptr && rb->restype == 40;
        if (complete) {
            record->station = rb->resval.rreal;
            rb = rb->rbnext;
        }
        for (int i = 0; complete && i < nLeft + nRight; ++i) {
            if (rb == nullptr || rb->restype != 40) {
                complete = false;
                break;
            }
            // Inserting at the front undoes the stored order: with two left values and one right,
            // the items a, b, c become left {b, a} and right {c}.
            if (i < nLeft)
                record->leftValues.insertAt(0, rb->resval.rreal);
            else
                record->rightValues.append(rb->resval.rreal);
            rb = rb->rbnext;
        }
        if (!complete) {
            delete record;
            // The end of the chain only cuts the last record short.
            if (rb != nullptr)
                fault = true;
            // rb still points at the item that did not fit, so the loop tests it next as the
            // possible start of a record.
            continue;
        }
        // The array holds plain pointers, so the caller must delete the records, also those kept
        // when -5 is returned.
        widenings->Add(record);
        ++appended;
    }
    return fault ? -5 : appended;
}

int WriteWidenings(const wchar_t* handle, int elementCount, const TrazArray* widenings)
{
    const int size = static_cast<int>(widenings->GetSize());
    const int nLeft = size > 0 ? widenings->GetAt(0)->leftValues.length() : 0;
    const int nRight = size > 0 ? widenings->GetAt(0)->rightValues.length() : 0;
    if (!WritableAsStored(elementCount, widenings, nLeft, nRight))
        return -1;
    // The head on the stack is a dummy that spares the first append a special case; the real chain
    // starts at head.rbnext.
    resbuf head{};
    resbuf* tail = &head;
    auto append = [&tail](resbuf* item) {
        tail->rbnext = item;
        tail = item;
    };
    append(acutBuildList(70, elementCount, 0));
    append(acutBuildList(70, nLeft, 0));
    append(acutBuildList(70, nRight, 0));
    for (int i = 0; i < size; ++i) {
        const traz* r = widenings->GetAt(i);
        append(acutBuildList(70, r->elementIndex, 0));
        append(acutBuildList(40, r->station, 0));
        for (int k = nLeft - 1; k >= 0; --k)
            append(acutBuildList(40, r->leftValues[k], 0));
        for (int k = 0; k < nRight; ++k)
            append(acutBuildList(40, r->rightValues[k], 0));
    }
    ChainHolder chain(head.rbnext);
    const int result = WriteXrecordChain(LaneDataDictionary(handle), L"WIDENINGS", chain.get());
    return result == 1 ? size : result;
}
