// Framework maps. Iteration (GetStartPosition / GetNextAssoc) visits the
// entries in the order they were first added; that is "the map's order"
// for every caller.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "win/cobject.h"
#include "win/cstring.h"
#include "win/position.h"

// Joins a chain of nodes, which fixes the iteration order, with a std::map from key to node, which
// finds entries. Both must hold the same keys, so insertion, RemoveKey and RemoveAll update the
// two together, and SetAt goes through operator[]. GetStartPosition and GetNextAssoc walk the
// chain alone. CTypedPtrMap adds only conversions over one of the pointer maps.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
  struct Entry {
    // The key is kept here as well as in the index, so iteration can report it from the node
    // alone.
    KEY key;
    VALUE value;
  };
  using Node = vantor::win::detail::ListNode<Entry>;

 public:
  using BASE_KEY = KEY;
  using BASE_ARG_KEY = ARG_KEY;
  using BASE_VALUE = VALUE;
  using BASE_ARG_VALUE = ARG_VALUE;

  explicit CMap(INT_PTR blockSize = 10) { (void)blockSize; }

  INT_PTR GetCount() const { return static_cast<INT_PTR>(index_.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return index_.empty(); }
  void InitHashTable(UINT size, BOOL allocNow = TRUE) {
    // Only remembered for GetHashTableSize; lookups use the ordered index and do not depend on it.
    hashSize_ = size;
    (void)allocNow;
  }
  UINT GetHashTableSize() const { return hashSize_; }

  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    // Converting to the stored key type makes a string map compare text rather than the address of
    // the caller's characters.
    const auto it = index_.find(KEY(key));
    if (it == index_.end()) return FALSE;
    // Reached only on a hit; on a miss the caller's variable keeps its old value.
    value = it->second->value.value;
    return TRUE;
  }
  // Adds a default-constructed value when the key is new.
  VALUE& operator[](ARG_KEY key) {
    KEY k(key);
    const auto it = index_.find(k);
    if (it != index_.end()) return it->second->value.value;
    // Inserting before null appends, which keeps the chain in order of addition.
    Node* n = nodes_.InsertBefore(nullptr, Entry{k, VALUE()});
    index_.emplace(std::move(k), n);
    return n->value.value;
  }
  // Replacing a value keeps the entry's place: A, B stays A, B after setting A. Removing A and
  // setting it again gives B, A.
  void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
  BOOL RemoveKey(ARG_KEY key) {
    const auto it = index_.find(KEY(key));
    if (it == index_.end()) return FALSE;
    // The node goes first, because its pointer is read from the index entry that the next line
    // destroys.
    nodes_.Erase(it->second);
    index_.erase(it);
    return TRUE;
  }
  void RemoveAll() {
    index_.clear();
    nodes_.Clear();
  }

  POSITION GetStartPosition() const { return vantor::win::detail::ToPosition(nodes_.head()); }
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    if (!pos || pos == BEFORE_START_POSITION) AfxThrowInvalidArgException();
    const Node* n = vantor::win::detail::FromPosition<Entry>(pos);
    key = n->value.key;
    value = n->value.value;
    // The position already names the next entry on return, so the entry just reported may be
    // removed without breaking the walk.
    pos = vantor::win::detail::ToPosition(n->next);
  }

 private:
  vantor::win::detail::NodeChain<Entry> nodes_;
  std::map<KEY, Node*, std::less<>> index_;
  UINT hashSize_ = 17;
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {};
class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {};

// A pointer map of BASE_CLASS (CMapStringToPtr, CMapPtrToPtr, ...) seen as
// KEY -> VALUE pointers.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
  using Base = BASE_CLASS;

 public:
  BOOL Lookup(typename Base::BASE_ARG_KEY key, VALUE& value) const {
    // The raw value is fetched into a temporary, so a miss leaves the caller's variable alone here
    // too.
    typename Base::BASE_VALUE raw{};
    const BOOL found = Base::Lookup(key, raw);
    if (found) value = static_cast<VALUE>(raw);
    return found;
  }
  VALUE& operator[](typename Base::BASE_ARG_KEY key) {
    return reinterpret_cast<VALUE&>(Base::operator[](key));
  }
  void SetAt(KEY key, VALUE value) { Base::SetAt(key, value); }
  BOOL RemoveKey(KEY key) { return Base::RemoveKey(key); }
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    // The base writes through references to its own types, so raw copies are filled first and then
    // cast.
    typename Base::BASE_KEY rawKey{};
    typename Base::BASE_VALUE rawValue{};
    Base::GetNextAssoc(pos, rawKey, rawValue);
    key = static_cast<KEY>(rawKey);
    value = static_cast<VALUE>(rawValue);
  }
};
