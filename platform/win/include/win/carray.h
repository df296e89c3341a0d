// Framework arrays: CArray and its fixed-type and typed-pointer forms.
// A bad index throws CInvalidArgException*, as the framework does.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "win/cobject.h"
#include "win/cstring.h"

// Stores elements in a std::vector behind the framework's signed-index interface. Plain element
// access goes through Checked, while the calls that can grow the array reject negative indexes
// themselves and fill any gap with value-initialised elements. Growth may move the storage, so
// references and GetData pointers must not be kept across a call that adds elements. The
// fixed-type classes only choose template arguments, and CTypedPtrArray puts casts over its base
// without storing anything itself.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(data_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return data_.empty(); }
  // Gives -1 for an empty array, so a loop running up to and including this bound does nothing.
  INT_PTR GetUpperBound() const { return GetSize() - 1; }

  // New elements are value-initialised (0 for numbers and pointers).
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    if (newSize < 0) AfxThrowInvalidArgException();
    if (growBy >= 0) growBy_ = growBy;
    // Shrinking destroys the elements past the new size; growing keeps the existing ones.
    data_.resize(static_cast<std::size_t>(newSize));
  }
  void FreeExtra() { data_.shrink_to_fit(); }
  void RemoveAll() { data_.clear(); }

  const TYPE& GetAt(INT_PTR index) const { return data_[Checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE element) { data_[Checked(index)] = element; }
  TYPE& ElementAt(INT_PTR index) { return data_[Checked(index)]; }
  const TYPE& ElementAt(INT_PTR index) const { return data_[Checked(index)]; }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }
  const TYPE* GetData() const { return data_.data(); }
  TYPE* GetData() { return data_.data(); }

  // Grows the array when index is past the end.
  void SetAtGrow(INT_PTR index, ARG_TYPE element) {
    if (index < 0) AfxThrowInvalidArgException();
    if (index >= GetSize()) {
      TYPE copy(element);  // element may live in this array
      // With 3 elements and index 5 the size becomes 6: elements 3 and 4 are value-initialised and
      // 5 receives the copy.
      data_.resize(static_cast<std::size_t>(index) + 1);
      data_[static_cast<std::size_t>(index)] = std::move(copy);
      return;
    }
    data_[static_cast<std::size_t>(index)] = element;
  }
  INT_PTR Add(ARG_TYPE element) {
    data_.push_back(TYPE(element));
    // The size after the push, less one, is the new element's index: 0 for the first.
    return GetSize() - 1;
  }
  // Returns the index of the first appended element.
  INT_PTR Append(const CArray& source) {
    const INT_PTR old = GetSize();
    if (&source == this) {
      // A vector cannot insert a range of its own elements, since the insertion may move them
      // while they are read. Appending to itself therefore works from a copy.
      std::vector<TYPE> copy(data_);
      data_.insert(data_.end(), copy.begin(), copy.end());
    } else {
      data_.insert(data_.end(), source.data_.begin(), source.data_.end());
    }
    return old;
  }
  void Copy(const CArray& source) {
    if (&source != this) data_ = source.data_;
  }

  // Inserting past the end grows the array first.
  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
    if (index < 0 || count <= 0) AfxThrowInvalidArgException();
    // The element may be a reference into this array, which the resize below could leave dangling.
    TYPE copy(element);
    // With 3 elements, index 5 and count 2, the array is first padded to 5 and ends with 7.
    if (index > GetSize()) data_.resize(static_cast<std::size_t>(index));
    data_.insert(data_.begin() + index, static_cast<std::size_t>(count), copy);
  }
  void InsertAt(INT_PTR startIndex, const CArray* newArray) {
    if (!newArray || startIndex < 0) AfxThrowInvalidArgException();
    if (newArray->IsEmpty()) return;
    // The copy lets an array be inserted into itself, as the source no longer changes during the
    // resize and insert.
    std::vector<TYPE> copy(newArray->data_);
    if (startIndex > GetSize()) data_.resize(static_cast<std::size_t>(startIndex));
    data_.insert(data_.begin() + startIndex, copy.begin(), copy.end());
  }
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    // The range may end exactly at the size: with 5 elements, index 3 and count 2 remove the last
    // two. Index 5 with count 0 is accepted and removes nothing.
    if (index < 0 || count < 0 || index + count > GetSize()) AfxThrowInvalidArgException();
    data_.erase(data_.begin() + index, data_.begin() + index + count);
  }

 private:
  std::size_t Checked(INT_PTR index) const {
    // The test is made on the signed value; after the cast, -1 would be a huge positive index.
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<std::size_t>(index);
  }

  std::vector<TYPE> data_;
  INT_PTR growBy_ = 0;
};

class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
class CStringArray : public CArray<CString, const CString&> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};

// A pointer array of BASE_CLASS (CPtrArray or CObArray) seen as TYPE
// pointers. Ownership of the pointees stays with the caller.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
  using Base = BASE_CLASS;
  using Slot = std::remove_reference_t<decltype(std::declval<Base&>().ElementAt(0))>;

 public:
  TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(Base::GetAt(index)); }
  // Refers to the stored slot itself, so assigning through it changes the array. The slot's bits
  // are reread as TYPE with no address adjustment, so a pointee must have the same address as TYPE
  // and as the base's element type.
  TYPE& ElementAt(INT_PTR index) { return reinterpret_cast<TYPE&>(Base::ElementAt(index)); }
  void SetAt(INT_PTR index, TYPE element) { Base::SetAt(index, element); }
  void SetAtGrow(INT_PTR index, TYPE element) { Base::SetAtGrow(index, element); }
  INT_PTR Add(TYPE element) { return Base::Add(element); }
  INT_PTR Append(const CTypedPtrArray& source) { return Base::Append(source); }
  void Copy(const CTypedPtrArray& source) { Base::Copy(source); }
  void InsertAt(INT_PTR index, TYPE element, INT_PTR count = 1) {
    // The pointer converts implicitly to the base's element type, so no cast is needed on the way
    // in.
    Base::InsertAt(index, element, count);
  }
  // The base also has an overload taking a single element. Conversion to the nearer CArray base is
  // preferred over void* or CObject*, so the contents are inserted, not the array's own address.
  void InsertAt(INT_PTR startIndex, CTypedPtrArray* newArray) { Base::InsertAt(startIndex, newArray); }
  TYPE operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }
  TYPE* GetData() { return reinterpret_cast<TYPE*>(Base::GetData()); }
  const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(Base::GetData()); }
  static_assert(sizeof(Slot) == sizeof(TYPE), "typed pointer arrays hold pointers");
};
