#pragma once

#include <algorithm>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/NativeArray.h"

namespace game {

// Scratch buffers of one entity for batched queries, by element type. Every Get allocates a
// fresh zeroed array; the pool keeps the ones handed out so the entity can free whatever its
// components did not give back. Returned pointers stay valid until Release or ReleaseAll.
class EntityNativeArrayPool {
public:
    template <typename T>
    engine::NativeArray<T>* Get(int count) {
        auto& slot = nativeArrayPool_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<GenericPool<T>>();
        }
        return static_cast<GenericPool<T>&>(*slot).Add(count);
    }

    // An array that is not (or no longer) handed out by this pool is ignored.
    template <typename T>
    void Release(engine::NativeArray<T>* nativeArray) {
        if (GenericPool<T>* pool = Find<T>()) {
            pool->Remove(nativeArray);
        }
    }

    void ReleaseAll() {
        for (auto& [type, pool] : nativeArrayPool_) {
            pool->Release();
        }
    }

    // Arrays of element type T handed out and not released yet.
    template <typename T>
    int Count() const {
        auto it = nativeArrayPool_.find(std::type_index(typeid(T)));
        return it == nativeArrayPool_.end()
                   ? 0
                   : static_cast<const GenericPool<T>&>(*it->second).Count();
    }

private:
    class Pool {
    public:
        virtual ~Pool() = default;
        // Frees every array still handed out.
        virtual void Release() = 0;
    };

    template <typename T>
    class GenericPool : public Pool {
    public:
        engine::NativeArray<T>* Add(int count) {
            return arrays_.emplace_back(std::make_unique<engine::NativeArray<T>>(count)).get();
        }
        void Remove(engine::NativeArray<T>* nativeArray) {
            // Compare addresses first: the pointer may name an array that is already gone.
            auto it = std::find_if(arrays_.begin(), arrays_.end(),
                                   [nativeArray](const auto& a) { return a.get() == nativeArray; });
            if (it != arrays_.end() && (*it)->IsCreated()) {
                arrays_.erase(it);
            }
        }
        void Release() override { arrays_.clear(); }
        int Count() const { return static_cast<int>(arrays_.size()); }

    private:
        std::vector<std::unique_ptr<engine::NativeArray<T>>> arrays_;
    };

    template <typename T>
    GenericPool<T>* Find() {
        auto it = nativeArrayPool_.find(std::type_index(typeid(T)));
        return it == nativeArrayPool_.end() ? nullptr
                                            : static_cast<GenericPool<T>*>(it->second.get());
    }

    std::unordered_map<std::type_index, std::unique_ptr<Pool>> nativeArrayPool_;
};

}  // namespace game
