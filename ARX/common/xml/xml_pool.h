#pragma once
// Fixed-size slots for the nodes and attributes of XML trees. A pipe catalog
// makes hundreds of thousands of them at once; taking them from large chunks
// saves the general heap's per-block header and bookkeeping, and keeps a
// parsed tree together in memory.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

template <std::size_t kSlotSize, std::size_t kSlotAlign>
class XmlSlotPool {
public:
    void* Allocate()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        void* slot = free_;
        if (free_ != nullptr) {
            free_ = free_->next;
        } else {
            if (next_ == end_)
                AddChunk();
            slot = next_;
            next_ += kStride;
        }
        ++live_;
        return slot;
    }

    void Free(void* p)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto* slot = static_cast<Slot*>(p);
        slot->next = free_;
        free_ = slot;
        // The last tree is gone: the next one fills the chunks from the
        // start, in the order it is read.
        if (--live_ == 0)
            Restart();
    }

private:
    struct Slot {
        Slot* next;
    };
    static constexpr std::size_t kAlign = kSlotAlign > alignof(Slot) ? kSlotAlign : alignof(Slot);
    static constexpr std::size_t kSize = kSlotSize > sizeof(Slot) ? kSlotSize : sizeof(Slot);
    static constexpr std::size_t kStride = (kSize + kAlign - 1) / kAlign * kAlign;
    static constexpr std::size_t kFirstChunkSlots = 64;
    static constexpr std::size_t kLargestChunkSlots = 8192;

    struct ChunkDeleter {
        void operator()(std::byte* chunk) const { ::operator delete[](chunk, std::align_val_t(kAlign)); }
    };
    using Memory = std::unique_ptr<std::byte[], ChunkDeleter>;
    struct Chunk {
        Memory memory;
        std::size_t slots;
    };

    // Chunks grow with the tree, so a small document stays small. They are
    // kept when the tree goes: the plug-ins read the same large catalogs
    // again and again, and the general heap would keep most of the memory
    // too.
    void AddChunk()
    {
        if (current_ + 1 < chunks_.size()) {
            Use(++current_);
            return;
        }
        const std::size_t slots =
            chunks_.empty() ? kFirstChunkSlots : std::min(kLargestChunkSlots, chunks_.back().slots * 2);
        Chunk chunk{Memory(static_cast<std::byte*>(::operator new[](slots * kStride, std::align_val_t(kAlign)))),
                    slots};
        chunks_.push_back(std::move(chunk));
        Use(current_ = chunks_.size() - 1);
    }

    void Use(std::size_t chunk)
    {
        next_ = chunks_[chunk].memory.get();
        end_ = next_ + chunks_[chunk].slots * kStride;
    }

    void Restart()
    {
        free_ = nullptr;
        current_ = 0;
        if (!chunks_.empty())
            Use(0);
    }

    std::mutex mutex_;
    std::vector<Chunk> chunks_;
    std::size_t current_ = 0;  // the chunk next_ is in
    std::size_t live_ = 0;
    Slot* free_ = nullptr;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
};
