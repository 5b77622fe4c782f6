#pragma once

#include <cstddef>

namespace engine::detail {

// Link of an intrusive list. A suspended coroutine parks one of these inside its own frame, so
// destroying the frame unlinks it from whatever list holds it and nothing is left dangling.
class AsyncListNode {
public:
    AsyncListNode() = default;
    AsyncListNode(const AsyncListNode&) = delete;
    AsyncListNode& operator=(const AsyncListNode&) = delete;
    ~AsyncListNode() { Unlink(); }

    bool IsLinked() const noexcept { return next_ != nullptr; }

    void Unlink() noexcept {
        if (next_ != nullptr) {
            prev_->next_ = next_;
            next_->prev_ = prev_;
            prev_ = nullptr;
            next_ = nullptr;
        }
    }

private:
    template <typename>
    friend class AsyncList;

    AsyncListNode* prev_ = nullptr;
    AsyncListNode* next_ = nullptr;
};

// Circular list with a sentinel; Node must derive from AsyncListNode. The list never owns its
// nodes. It must not move while it holds any.
template <typename Node>
class AsyncList {
public:
    AsyncList() noexcept { head_.prev_ = head_.next_ = &head_; }
    AsyncList(const AsyncList&) = delete;
    AsyncList& operator=(const AsyncList&) = delete;
    ~AsyncList() { Clear(); }

    bool Empty() const noexcept { return head_.next_ == &head_; }

    std::size_t Size() const noexcept {
        std::size_t count = 0;
        for (const AsyncListNode* n = head_.next_; n != &head_; n = n->next_) {
            ++count;
        }
        return count;
    }

    // Moves the node to the back, out of any list it was in.
    void PushBack(Node& node) noexcept {
        AsyncListNode& n = node;
        n.Unlink();
        n.prev_ = head_.prev_;
        n.next_ = &head_;
        head_.prev_->next_ = &n;
        head_.prev_ = &n;
    }

    Node* PopFront() noexcept {
        if (Empty()) {
            return nullptr;
        }
        AsyncListNode* n = head_.next_;
        n->Unlink();
        return static_cast<Node*>(n);
    }

    // Appends every node of other, in order, leaving other empty.
    void SpliceBack(AsyncList& other) noexcept {
        if (&other == this || other.Empty()) {
            return;
        }
        AsyncListNode* first = other.head_.next_;
        AsyncListNode* last = other.head_.prev_;
        other.head_.prev_ = other.head_.next_ = &other.head_;
        first->prev_ = head_.prev_;
        head_.prev_->next_ = first;
        last->next_ = &head_;
        head_.prev_ = last;
    }

    // Unlinks every node without touching what they stand for.
    void Clear() noexcept {
        while (PopFront() != nullptr) {
        }
    }

private:
    AsyncListNode head_;
};

}  // namespace engine::detail
