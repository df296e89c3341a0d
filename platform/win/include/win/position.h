// POSITION: the opaque iteration cursor of the framework's lists and maps.
#pragma once

struct __POSITION {};
typedef __POSITION* POSITION;

#define BEFORE_START_POSITION ((POSITION)-1L)

namespace vantor::win::detail {

// Doubly linked nodes whose addresses serve as POSITION values.
template <class T>
struct ListNode {
  ListNode* prev = nullptr;
  ListNode* next = nullptr;
  T value;
};

template <class T>
POSITION ToPosition(ListNode<T>* node) {
  return reinterpret_cast<POSITION>(node);
}

template <class T>
ListNode<T>* FromPosition(POSITION pos) {
  return reinterpret_cast<ListNode<T>*>(pos);
}

// Owner of a chain of nodes: head, tail, count.
template <class T>
class NodeChain {
 public:
  using Node = ListNode<T>;
  NodeChain() = default;
  NodeChain(const NodeChain&) = delete;
  NodeChain& operator=(const NodeChain&) = delete;
  ~NodeChain() { Clear(); }

  Node* head() const { return head_; }
  Node* tail() const { return tail_; }
  long long count() const { return count_; }

  // Inserts a node holding value before `before` (null = at the end).
  template <class V>
  Node* InsertBefore(Node* before, V&& value) {
    Node* n = new Node{nullptr, nullptr, T(std::forward<V>(value))};
    n->next = before;
    n->prev = before ? before->prev : tail_;
    (n->prev ? n->prev->next : head_) = n;
    (before ? before->prev : tail_) = n;
    ++count_;
    return n;
  }
  void Erase(Node* n) {
    (n->prev ? n->prev->next : head_) = n->next;
    (n->next ? n->next->prev : tail_) = n->prev;
    delete n;
    --count_;
  }
  void Clear() {
    while (head_) Erase(head_);
  }

 private:
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  long long count_ = 0;
};

}  // namespace vantor::win::detail
