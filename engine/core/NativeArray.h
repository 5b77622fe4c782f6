#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>

namespace engine {

// A fixed-length buffer of plain records handed to batched engine queries (ray casts, contact
// tests). It owns its memory, starts zeroed and is move-only, so exactly one owner frees it.
template <typename T>
class NativeArray {
public:
    NativeArray() = default;
    explicit NativeArray(int length) {
        if (length < 0) {
            throw std::invalid_argument("NativeArray length must not be negative.");
        }
        // make_unique<T[]> value-initialises, which zeroes plain records.
        data_ = std::make_unique<T[]>(static_cast<std::size_t>(length));
        length_ = length;
    }

    NativeArray(NativeArray&& other) noexcept
        : data_(std::move(other.data_)), length_(other.length_) {
        other.length_ = 0;
    }
    NativeArray& operator=(NativeArray&& other) noexcept {
        data_ = std::move(other.data_);
        length_ = other.length_;
        other.length_ = 0;
        return *this;
    }
    NativeArray(const NativeArray&) = delete;
    NativeArray& operator=(const NativeArray&) = delete;

    // True from allocation until Dispose (also for length 0).
    bool IsCreated() const { return data_ != nullptr; }
    int Length() const { return length_; }

    T* Data() { return data_.get(); }
    const T* Data() const { return data_.get(); }
    T& operator[](int index) { return data_[static_cast<std::size_t>(index)]; }
    const T& operator[](int index) const { return data_[static_cast<std::size_t>(index)]; }

    std::span<T> Span() { return {data_.get(), static_cast<std::size_t>(length_)}; }
    std::span<const T> Span() const { return {data_.get(), static_cast<std::size_t>(length_)}; }

    void Dispose() {
        data_.reset();
        length_ = 0;
    }

private:
    std::unique_ptr<T[]> data_;
    int length_ = 0;
};

}  // namespace engine
