/*
 * Two bounds-checked containers. FixedArray wraps a std::array of N values, and ControlArray owns
 * count controls that share one name, each built with its own index. Both raise the subscript
 * error for an index outside 0 to size minus 1.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/RuntimeError.h"

namespace tk {

// A fixed array indexed from 0; an index outside it is run-time error 9.
template <class T, std::size_t N>
class FixedArray {
public:
    T& operator[](long long index) { return items_[Checked(index)]; }
    const T& operator[](long long index) const { return items_[Checked(index)]; }
    static constexpr std::size_t size() { return N; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static std::size_t Checked(long long index)
    {
        // With N of 5, index 5 or -1 raises and index 4 reads the last element; the signed
        // parameter lets negative indexes reach the check.
        if (index < 0 || index >= static_cast<long long>(N))
            Raise(Err::SubscriptOutOfRange);
        return static_cast<std::size_t>(index);
    }
    // Value-initialised, so numbers start at zero.
    std::array<T, N> items_{};
};

// Like controls sharing one name, addressed by index: Picture1(4).
template <class T>
class ControlArray {
public:
    ControlArray(const std::string& name, int count)
    {
        for (int i = 0; i < count; ++i)
            items_.push_back(std::make_unique<T>(name, i));
    }

    // A const array still hands out a mutable control, because constness does not pass through the
    // owning pointers.
    T& operator()(long long index) const
    {
        if (index < 0 || index >= static_cast<long long>(items_.size()))
            Raise(Err::SubscriptOutOfRange);
        return *items_[static_cast<std::size_t>(index)];
    }
    int Count() const { return static_cast<int>(items_.size()); }

private:
    // Heap-held, so each control keeps its address for the array's life.
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace tk
