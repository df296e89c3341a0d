// Framework lists with POSITION iteration. A null POSITION given where an
// element is needed throws CInvalidArgException*.
#pragma once

#include <utility>

#include "win/cobject.h"
#include "win/cstring.h"
#include "win/position.h"

// Holds elements in a linked chain of nodes and hands out POSITION values that stand for nodes.
// Pos makes a position from a node, and At turns it back after rejecting null and
// BEFORE_START_POSITION. Nothing checks that a position belongs to the list or that its element
// still exists, so callers must not use one after removing its element. A walk starts at
// GetHeadPosition or GetTailPosition and repeats GetNext or GetPrev until the position is null.
// The typed lists add only casts to this.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
  using Node = vantor::win::detail::ListNode<TYPE>;

 public:
  // The block size is accepted for the framework's signature and has no effect.
  explicit CList(INT_PTR blockSize = 10) { (void)blockSize; }

  INT_PTR GetCount() const { return static_cast<INT_PTR>(nodes_.count()); }
  INT_PTR GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return nodes_.count() == 0; }

  TYPE& GetHead() { return NonEmpty(nodes_.head())->value; }
  const TYPE& GetHead() const { return NonEmpty(nodes_.head())->value; }
  TYPE& GetTail() { return NonEmpty(nodes_.tail())->value; }
  const TYPE& GetTail() const { return NonEmpty(nodes_.tail())->value; }

  TYPE RemoveHead() {
    Node* n = NonEmpty(nodes_.head());
    // The value is moved out first, because erasing the node ends the life of what it holds.
    TYPE v = std::move(n->value);
    nodes_.Erase(n);
    return v;
  }
  TYPE RemoveTail() {
    Node* n = NonEmpty(nodes_.tail());
    TYPE v = std::move(n->value);
    nodes_.Erase(n);
    return v;
  }
  // On an empty list head() is null, and inserting before null appends, so the first element needs
  // no special case.
  POSITION AddHead(ARG_TYPE element) { return Pos(nodes_.InsertBefore(nodes_.head(), element)); }
  POSITION AddTail(ARG_TYPE element) { return Pos(nodes_.InsertBefore(nullptr, element)); }
  void AddHead(const CList* other) {
    if (!other) AfxThrowInvalidArgException();
    for (Node* n = other->nodes_.tail(); n; n = n->prev) AddHead(n->value);
  }
  void AddTail(const CList* other) {
    if (!other) AfxThrowInvalidArgException();
    const INT_PTR count = other->GetCount();  // other may be this list
    Node* n = other->nodes_.head();
    // Appending [1, 2] to itself runs twice and gives [1, 2, 1, 2]. Looping until null instead
    // would keep meeting the nodes just added.
    for (INT_PTR i = 0; i < count; ++i, n = n->next) AddTail(n->value);
  }
  void RemoveAll() { nodes_.Clear(); }

  POSITION GetHeadPosition() const { return Pos(nodes_.head()); }
  POSITION GetTailPosition() const { return Pos(nodes_.tail()); }
  // Returns the element at pos and moves pos on (null after the last).
  TYPE& GetNext(POSITION& pos) {
    Node* n = At(pos);
    // The position moves on before the element is returned. A caller that saved the old position
    // can remove that element and continue the walk.
    pos = Pos(n->next);
    return n->value;
  }
  const TYPE& GetNext(POSITION& pos) const {
    Node* n = At(pos);
    pos = Pos(n->next);
    return n->value;
  }
  TYPE& GetPrev(POSITION& pos) {
    Node* n = At(pos);
    // Walking backwards, the position becomes null after the first element.
    pos = Pos(n->prev);
    return n->value;
  }
  const TYPE& GetPrev(POSITION& pos) const {
    Node* n = At(pos);
    pos = Pos(n->prev);
    return n->value;
  }
  TYPE& GetAt(POSITION pos) { return At(pos)->value; }
  const TYPE& GetAt(POSITION pos) const { return At(pos)->value; }
  void SetAt(POSITION pos, ARG_TYPE element) { At(pos)->value = element; }
  void RemoveAt(POSITION pos) { nodes_.Erase(At(pos)); }
  // A null pos inserts at the head / tail.
  POSITION InsertBefore(POSITION pos, ARG_TYPE element) {
    if (!pos) return AddHead(element);
    return Pos(nodes_.InsertBefore(At(pos), element));
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE element) {
    if (!pos) return AddTail(element);
    // After the tail, next is null, which makes this an append.
    return Pos(nodes_.InsertBefore(At(pos)->next, element));
  }
  // Searches after startAfter (null = from the head), comparing with ==.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    // The search excludes startAfter, so passing the last hit finds the next duplicate: in [7, 8,
    // 7] the first search for 7 gives the first element, and a search from there gives the third.
    for (Node* n = startAfter ? At(startAfter)->next : nodes_.head(); n; n = n->next)
      if (n->value == value) return Pos(n);
    return nullptr;
  }
  POSITION FindIndex(INT_PTR index) const {
    // An index out of range gives null here rather than an exception, so the result needs a test
    // before it goes to GetAt.
    if (index < 0 || index >= GetCount()) return nullptr;
    // Walks index links from the head, so a loop over indexes costs quadratic time; GetNext is the
    // cheaper way through.
    Node* n = nodes_.head();
    while (index--) n = n->next;
    return Pos(n);
  }

 private:
  static POSITION Pos(Node* n) { return vantor::win::detail::ToPosition(n); }
  static Node* At(POSITION pos) {
    // Both special values are refused before the conversion, since neither stands for a node that
    // could be read.
    if (!pos || pos == BEFORE_START_POSITION) AfxThrowInvalidArgException();
    return vantor::win::detail::FromPosition<TYPE>(pos);
  }
  // Guards the head and tail accessors, whose node is null when the list is empty.
  static Node* NonEmpty(Node* n) {
    if (!n) AfxThrowInvalidArgException();
    return n;
  }

  vantor::win::detail::NodeChain<TYPE> nodes_;
};

// The pointer lists hold bare pointers: removing an element does not delete what it points to.
class CPtrList : public CList<void*, void*> {
 public:
  explicit CPtrList(INT_PTR blockSize = 10) : CList(blockSize) {}
};
class CObList : public CList<CObject*, CObject*> {
 public:
  explicit CObList(INT_PTR blockSize = 10) : CList(blockSize) {}
};
class CStringList : public CList<CString, const CString&> {
 public:
  explicit CStringList(INT_PTR blockSize = 10) : CList(blockSize) {}
};

// A pointer list of BASE_CLASS (CPtrList or CObList) seen as TYPE pointers.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
  using Base = BASE_CLASS;

 public:
  explicit CTypedPtrList(INT_PTR blockSize = 10) : Base(blockSize) {}
  // The non-const form refers to the stored slot, so assigning to it replaces the pointer in the
  // list; the const form returns a converted copy.
  TYPE& GetHead() { return reinterpret_cast<TYPE&>(Base::GetHead()); }
  TYPE GetHead() const { return static_cast<TYPE>(Base::GetHead()); }
  TYPE& GetTail() { return reinterpret_cast<TYPE&>(Base::GetTail()); }
  TYPE GetTail() const { return static_cast<TYPE>(Base::GetTail()); }
  TYPE RemoveHead() { return static_cast<TYPE>(Base::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(Base::RemoveTail()); }
  POSITION AddHead(TYPE element) { return Base::AddHead(element); }
  POSITION AddTail(TYPE element) { return Base::AddTail(element); }
  void AddHead(const CTypedPtrList* other) { Base::AddHead(other); }
  // The const in the parameter type leaves the base's list overload as the only match, so the
  // elements are appended and not the list's address.
  void AddTail(const CTypedPtrList* other) { Base::AddTail(other); }
  TYPE& GetNext(POSITION& pos) { return reinterpret_cast<TYPE&>(Base::GetNext(pos)); }
  TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(Base::GetNext(pos)); }
  TYPE& GetPrev(POSITION& pos) { return reinterpret_cast<TYPE&>(Base::GetPrev(pos)); }
  TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(Base::GetPrev(pos)); }
  TYPE& GetAt(POSITION pos) { return reinterpret_cast<TYPE&>(Base::GetAt(pos)); }
  TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(Base::GetAt(pos)); }
  void SetAt(POSITION pos, TYPE element) { Base::SetAt(pos, element); }
  POSITION InsertBefore(POSITION pos, TYPE element) { return Base::InsertBefore(pos, element); }
  POSITION InsertAfter(POSITION pos, TYPE element) { return Base::InsertAfter(pos, element); }
  POSITION Find(TYPE value, POSITION startAfter = nullptr) const {
    // Compares pointer values, not the objects they point to.
    return Base::Find(value, startAfter);
  }
};
