/*
 * Keeps the elements in a std::vector behind int indices, and beside it a physical length and grow
 * length that imitate the host's capacity figures. Indexed access and removal of one element pass
 * through index(), which throws std::out_of_range before the vector is touched. Single additions
 * go through reserveOne(), which moves the physical length in grow steps while the vector's real
 * capacity may run ahead of it. Growing can move the storage, so pointers, references and
 * iterators taken earlier must not be kept across an addition.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

// The host's growable array. The host asserts on a bad index; we throw so the fault
// is caught where it happens.
template <class T>
class AcArray {
public:
    // A negative physical length counts as 0 and a grow length below 1 as 8, so mGrow starts
    // positive.
    explicit AcArray(int physicalLength = 0, int growLength = 8)
        : mPhysical(std::max(physicalLength, 0)), mGrow(growLength > 0 ? growLength : 8)
    {
        mData.reserve(static_cast<size_t>(mPhysical));
    }
    // The physical length starts full: three items give 3, and the next append raises it to 11.
    AcArray(std::initializer_list<T> items) : mData(items), mPhysical(static_cast<int>(items.size())) {}

    // Only the elements count; arrays with different physical or grow lengths can be equal.
    bool operator==(const AcArray& other) const { return mData == other.mData; }
    bool operator!=(const AcArray& other) const { return !(*this == other); }

    T& operator[](int i) { return mData.at(index(i)); }
    const T& operator[](int i) const { return mData.at(index(i)); }
    T& at(int i) { return mData.at(index(i)); }
    const T& at(int i) const { return mData.at(index(i)); }
    AcArray& setAt(int i, const T& value) { at(i) = value; return *this; }
    AcArray& set(int i, const T& value) { return setAt(i, value); }
    T& first() { return at(0); }
    const T& first() const { return at(0); }
    // On an empty array the index is -1, so this throws, as first() does with 0.
    T& last() { return at(length() - 1); }
    const T& last() const { return at(length() - 1); }

    // Index of the new element. value may be an element of this array
    // (a.append(a[0]) closes a loop): it is copied before growing moves it.
    int append(const T& value)
    {
        T copy(value);
        reserveOne();
        mData.push_back(std::move(copy));
        return length() - 1;
    }
    AcArray& append(const AcArray& other)
    {
        // Looping over other.mData itself would, for a.append(a), invalidate the loop's iterators
        // as the vector grows.
        const std::vector<T> copy = other.mData;  // other may be *this
        for (const T& v : copy)
            append(v);
        return *this;
    }
    AcArray& insertAt(int i, const T& value)
    {
        // i == length() is allowed and adds at the end, which is why index() can't do this check.
        if (i < 0 || i > length())
            throw std::out_of_range("AcArray::insertAt");
        T copy(value);
        reserveOne();
        mData.insert(mData.begin() + i, std::move(copy));
        return *this;
    }
    AcArray& removeAt(int i)
    {
        mData.erase(mData.begin() + index(i));
        return *this;
    }
    // Removes the elements start..end inclusive.
    AcArray& removeSubArray(int start, int end)
    {
        if (start < 0 || end >= length() || start > end)
            throw std::out_of_range("AcArray::removeSubArray");
        // erase() takes a half-open range, hence the + 1: removing 1..2 from five elements leaves
        // three.
        mData.erase(mData.begin() + start, mData.begin() + end + 1);
        return *this;
    }
    // Takes out just the first match at or after start; later duplicates stay.
    bool remove(const T& value, int start = 0)
    {
        const int i = findFrom(value, start);
        if (i < 0)
            return false;
        removeAt(i);
        return true;
    }
    AcArray& removeFirst() { return removeAt(0); }
    AcArray& removeLast() { return removeAt(length() - 1); }
    AcArray& removeAll()
    {
        // The physical length stays as it was, so refilling up to it needs no grow step.
        mData.clear();
        return *this;
    }

    bool contains(const T& value, int start = 0) const { return findFrom(value, start) >= 0; }
    // foundAt is left unchanged when nothing matches.
    bool find(const T& value, int& foundAt, int start = 0) const
    {
        const int i = findFrom(value, start);
        if (i < 0)
            return false;
        foundAt = i;
        return true;
    }
    int find(const T& value) const { return findFrom(value, 0); }
    int findFrom(const T& value, int start) const
    {
        for (int i = std::max(start, 0); i < length(); ++i)
            if (mData[static_cast<size_t>(i)] == value)
                return i;
        return -1;
    }

    int length() const { return static_cast<int>(mData.size()); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return mData.empty(); }
    int physicalLength() const { return std::max(mPhysical, length()); }
    int growLength() const { return mGrow; }
    // New elements are value-initialised.
    AcArray& setLogicalLength(int n)
    {
        if (n < 0)
            throw std::out_of_range("AcArray::setLogicalLength");
        // Rises to exactly n, without rounding up to a grow step; shortening the array leaves it
        // alone.
        if (n > mPhysical)
            mPhysical = n;
        mData.resize(static_cast<size_t>(n));
        return *this;
    }
    AcArray& setPhysicalLength(int n)
    {
        if (n < 0)
            throw std::out_of_range("AcArray::setPhysicalLength");
        // A physical length below the current length cuts off the elements at the end.
        if (n < length())
            mData.resize(static_cast<size_t>(n));
        mPhysical = n;
        mData.reserve(static_cast<size_t>(n));
        return *this;
    }
    AcArray& setGrowLength(int n)
    {
        // Zero and negative values are ignored without an error, keeping mGrow positive.
        if (n > 0)
            mGrow = n;
        return *this;
    }

    AcArray& reverse()
    {
        std::reverse(mData.begin(), mData.end());
        return *this;
    }
    AcArray& swap(int i, int j)
    {
        // Both indices are checked before anything moves, so a bad one leaves the array unchanged.
        std::swap(at(i), at(j));
        return *this;
    }

    T* asArrayPtr() { return mData.data(); }
    const T* asArrayPtr() const { return mData.data(); }
    typename std::vector<T>::iterator begin() { return mData.begin(); }
    typename std::vector<T>::iterator end() { return mData.end(); }
    typename std::vector<T>::const_iterator begin() const { return mData.begin(); }
    typename std::vector<T>::const_iterator end() const { return mData.end(); }

private:
    size_t index(int i) const
    {
        if (i < 0 || i >= length())
            throw std::out_of_range("AcArray index");
        return static_cast<size_t>(i);
    }
    // Makes room for one more element. With the defaults, the 1st, 9th and 17th appends set the
    // physical length to 8, 16 and 24; at the 17th a vector capacity of 16 becomes 32, so the 25th
    // raises only the figure.
    void reserveOne()
    {
        if (length() < mPhysical)
            return;
        mPhysical += mGrow;
        if (mPhysical < length() + 1)
            mPhysical = length() + 1;
        // The host's physical length grows by the grow length; storage grows geometrically.
        if (mData.capacity() < static_cast<size_t>(mPhysical))
            mData.reserve(std::max(static_cast<size_t>(mPhysical), mData.capacity() * 2));
    }

    std::vector<T> mData;
    // The figure reported to callers, not the vector's capacity, which can be larger.
    int mPhysical = 0;
    int mGrow = 8;
};
