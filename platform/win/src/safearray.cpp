/*
 * Implements the OLE SAFEARRAY calls on heap memory: one block holds the descriptor with its
 * bounds, a second holds the cells. SafeArrayCreate records the element type and feature flags,
 * and those flags later decide how ClearCells releases a cell and how CopyCell duplicates one, so
 * strings, variants and interface pointers keep their own ownership. Indexed access goes through
 * CellOffset, which turns a caller's indices into a byte offset. The lock count in the descriptor
 * is what makes SafeArrayDestroy and SafeArrayRedim refuse to run while data pointers are in use.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win/oleauto.h"

namespace {

// Blocks carry the element type in the 4 bytes before the descriptor, as
// on the host; the prefix keeps the descriptor 8-byte aligned.
constexpr std::size_t kPrefix = 16;

// Zero doubles as "not supported": SafeArrayCreate refuses such a type, so cbElements is nonzero
// in the arrays it makes and can be divided by. The match is on the exact value, so a type
// combined with a flag bit lands in the default.
ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: return 8;
    case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
  }
}

// Types without a flag of their own own nothing; ClearCells merely zeroes them and CopyCell copies
// their bytes.
USHORT FeaturesOf(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR: return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_VARIANT: return FADF_HAVEVARTYPE | FADF_VARIANT;
    case VT_DISPATCH: return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_UNKNOWN: return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    default: return FADF_HAVEVARTYPE;
  }
}

// Reads the type from the four bytes in front of the descriptor, so the pointer must come from
// NewDescriptor.
VARTYPE TypeOf(const SAFEARRAY* a) {
  DWORD vt;
  std::memcpy(&vt, reinterpret_cast<const unsigned char*>(a) - sizeof(DWORD), sizeof vt);
  return static_cast<VARTYPE>(vt);
}

// The product is 0 as soon as one dimension is empty.
std::size_t CellCount(const SAFEARRAY* a) {
  std::size_t n = 1;
  for (USHORT i = 0; i < a->cDims; ++i) n *= a->rgsabound[i].cElements;
  return n;
}

// Bounds of dimension d (1-based, in creation order).
SAFEARRAYBOUND& Bound(SAFEARRAY* a, UINT d) { return a->rgsabound[a->cDims - d]; }

SAFEARRAY* NewDescriptor(VARTYPE vt, UINT dims) {
  // SAFEARRAY already contains one bound, hence dims - 1 extra ones; dims must be at least 1.
  const std::size_t size = kPrefix + sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND);
  auto* block = static_cast<unsigned char*>(std::calloc(1, size));
  if (!block) return nullptr;
  const DWORD type = vt;
  // With a prefix of 16, the type sits in bytes 12 to 15 and the descriptor begins at byte 16.
  std::memcpy(block + kPrefix - sizeof(DWORD), &type, sizeof type);
  auto* a = reinterpret_cast<SAFEARRAY*>(block + kPrefix);
  a->cDims = static_cast<USHORT>(dims);
  a->fFeatures = FeaturesOf(vt);
  a->cbElements = ElementSize(vt);
  return a;
}

// Steps back over the prefix to the address calloc returned. The cells are a separate block and
// must be freed first, while pvData can still be read.
void FreeDescriptor(SAFEARRAY* a) { std::free(reinterpret_cast<unsigned char*>(a) - kPrefix); }

// Releases what the cells [first, last) own.
void ClearCells(SAFEARRAY* a, std::size_t first, std::size_t last) {
  auto* data = static_cast<unsigned char*>(a->pvData);
  for (std::size_t i = first; i < last; ++i) {
    void* cell = data + i * a->cbElements;
    if (a->fFeatures & FADF_BSTR) {
      SysFreeString(*static_cast<BSTR*>(cell));
    } else if (a->fFeatures & FADF_VARIANT) {
      VariantClear(static_cast<VARIANT*>(cell));
    } else if (a->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
      if (auto* p = *static_cast<IUnknown**>(cell)) p->Release();
    }
  }
  // Zeroed cells hold null pointers or empty variants, so clearing them a second time releases
  // nothing.
  std::memset(data + first * a->cbElements, 0, (last - first) * a->cbElements);
}

// Copies one cell's value from `from` into `to`, duplicating what it owns.
HRESULT CopyCell(const SAFEARRAY* a, void* to, const void* from) {
  // The old value in the destination is overwritten without being released, so the caller passes
  // storage that owns nothing.
  if (a->fFeatures & FADF_BSTR) {
    BSTR s = *static_cast<const BSTR*>(from);
    BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
    if (s && !copy) return E_OUTOFMEMORY;
    *static_cast<BSTR*>(to) = copy;
  } else if (a->fFeatures & FADF_VARIANT) {
    // VariantCopy clears its destination first, so that must be a valid variant and not leftover
    // bytes.
    VariantInit(static_cast<VARIANT*>(to));
    return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
  } else if (a->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    IUnknown* p = *static_cast<IUnknown* const*>(from);
    if (p) p->AddRef();
    *static_cast<IUnknown**>(to) = p;
  } else {
    std::memcpy(to, from, a->cbElements);
  }
  return S_OK;
}

// Dimension 1 has stride 1 and varies fastest. With bounds of 3 and 4 elements, both starting at
// 0, indices {2, 1} give cell 2 + 1 * 3 = 5, which is byte offset 20 for 4-byte elements.
HRESULT CellOffset(SAFEARRAY* a, const LONG* indices, std::size_t& offset) {
  std::size_t cell = 0, stride = 1;
  for (UINT d = 1; d <= a->cDims; ++d) {
    const SAFEARRAYBOUND& b = Bound(a, d);
    // Widened before subtracting: index 2147483647 with lower bound -1 gives 2147483648, which a
    // LONG cannot hold.
    const long long i = static_cast<long long>(indices[d - 1]) - b.lLbound;
    if (i < 0 || i >= static_cast<long long>(b.cElements)) return DISP_E_BADINDEX;
    cell += static_cast<std::size_t>(i) * stride;
    stride *= b.cElements;
  }
  offset = cell * a->cbElements;
  return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  if (dims == 0 || !bounds || ElementSize(vt) == 0) return nullptr;
  SAFEARRAY* a = NewDescriptor(vt, dims);
  if (!a) return nullptr;
  // The caller lists bounds from dimension 1 up, while Bound stores them reversed, leaving the
  // last dimension in rgsabound[0], where SafeArrayRedim expects it.
  for (UINT d = 1; d <= dims; ++d) Bound(a, d) = bounds[d - 1];
  const std::size_t n = CellCount(a);
  // An empty array still gets one cell's worth of memory, so a null pvData can only mean that the
  // allocation failed.
  a->pvData = std::calloc(n ? n : 1, a->cbElements);
  if (!a->pvData) {
    FreeDescriptor(a);
    return nullptr;
  }
  return a;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  SAFEARRAYBOUND b{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &b);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  // A locked array is left untouched, as someone may still hold its data pointer.
  if (array->cLocks) return DISP_E_ARRAYISLOCKED;
  ClearCells(array, 0, CellCount(array));
  std::free(array->pvData);
  FreeDescriptor(array);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (!array || !vt) return E_INVALIDARG;
  *vt = TypeOf(array);
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lowerBound) {
  if (!array || !lowerBound) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *lowerBound = Bound(array, dim).lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upperBound) {
  if (!array || !upperBound) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  // An empty dimension yields one less than its lower bound: lower bound 1 gives 5 for five
  // elements and 0 for none.
  const SAFEARRAYBOUND& b = Bound(array, dim);
  *upperBound = static_cast<LONG>(b.lLbound + static_cast<long long>(b.cElements) - 1);
  return S_OK;
}

// Hands out a pointer into the array's own storage without taking a lock; a later SafeArrayRedim
// may move that storage.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, LONG* indices, void** element) {
  if (!array || !indices || !element) return E_INVALIDARG;
  std::size_t offset;
  if (const HRESULT hr = CellOffset(array, indices, offset); FAILED(hr)) return hr;
  *element = static_cast<unsigned char*>(array->pvData) + offset;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* data) {
  if (!array || !indices || !data) return E_INVALIDARG;
  void* cell;
  if (const HRESULT hr = SafeArrayPtrOfIndex(array, indices, &cell); FAILED(hr)) return hr;
  // The caller receives its own string, variant or reference and has to release it; whatever data
  // held before is overwritten, not freed.
  return CopyCell(array, data, cell);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* data) {
  if (!array || !indices) return E_INVALIDARG;
  void* cell;
  if (const HRESULT hr = SafeArrayPtrOfIndex(array, indices, &cell); FAILED(hr)) return hr;
  // Build the new value first: data may be the cell's own value.
  unsigned char fresh[sizeof(VARIANT)] = {};
  // For strings and interfaces, data is itself the value rather than a pointer to it, so its
  // address plays the part of the source cell. Null is therefore a valid value here, but not for
  // the other types.
  if (array->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH)) {
    if (const HRESULT hr = CopyCell(array, fresh, &data); FAILED(hr)) return hr;
  } else {
    if (!data) return E_INVALIDARG;
    if (const HRESULT hr = CopyCell(array, fresh, data); FAILED(hr)) return hr;
  }
  const std::size_t index =
      static_cast<std::size_t>(static_cast<unsigned char*>(cell) - static_cast<unsigned char*>(array->pvData)) /
      array->cbElements;
  // The old value goes only once the copy has succeeded, so a failure above leaves the cell as it
  // was. The bytes of fresh are then moved in, and ownership goes with them.
  ClearCells(array, index, index + 1);
  std::memcpy(cell, fresh, array->cbElements);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  // Counts as a lock, so each successful call needs a matching SafeArrayUnaccessData before the
  // array can be resized or destroyed.
  ++array->cLocks;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
  if (!copy) return E_INVALIDARG;
  *copy = nullptr;
  if (!array) return S_OK;
  std::vector<SAFEARRAYBOUND> bounds(array->cDims);
  // Back into creation order, which SafeArrayCreate expects and reverses again.
  for (UINT d = 1; d <= array->cDims; ++d) bounds[d - 1] = Bound(array, d);
  SAFEARRAY* c = SafeArrayCreate(TypeOf(array), array->cDims, bounds.data());
  if (!c) return E_OUTOFMEMORY;
  auto* from = static_cast<unsigned char*>(array->pvData);
  auto* to = static_cast<unsigned char*>(c->pvData);
  for (std::size_t i = 0, n = CellCount(array); i < n; ++i) {
    if (const HRESULT hr = CopyCell(array, to + i * c->cbElements, from + i * array->cbElements); FAILED(hr)) {
      // Cells not reached yet are still zero from calloc, so the partly filled copy can be
      // destroyed normally.
      SafeArrayDestroy(c);
      return hr;
    }
  }
  *copy = c;
  return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* lastBound) {
  if (!array || !lastBound) return E_INVALIDARG;
  // realloc may move the cells, which would invalidate pointers obtained under a lock.
  if (array->cLocks) return DISP_E_ARRAYISLOCKED;
  const std::size_t oldCells = CellCount(array);
  // The last dimension varies slowest, so the cells that stay keep their place.
  std::size_t inner = 1;
  // Slot 0 is the last dimension, the one being replaced, so the product starts at slot 1.
  for (USHORT i = 1; i < array->cDims; ++i) inner *= array->rgsabound[i].cElements;
  const std::size_t newCells = inner * lastBound->cElements;
  // Dropped cells must release what they own before realloc cuts them off. Going from 3 x 4 to 3 x
  // 2 clears cells 6 to 11.
  if (newCells < oldCells) ClearCells(array, newCells, oldCells);
  void* data = std::realloc(array->pvData, (newCells ? newCells : 1) * array->cbElements);
  if (!data) return E_OUTOFMEMORY;
  array->pvData = data;
  if (newCells > oldCells)
    std::memset(static_cast<unsigned char*>(data) + oldCells * array->cbElements, 0,
                (newCells - oldCells) * array->cbElements);
  // Stored only after realloc succeeded, so on failure the bounds still match the old block.
  array->rgsabound[0] = *lastBound;
  return S_OK;
}
