// A table in one array, found by the key's hash and the places after it: the narrow phase looks up
// every pair of neighbours every step, and a node-based map spends most of that time on division
// and pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rt {

template <class Key, class Value, class Hash> class FlatTable {
public:
    // The value kept for `key`, made (value-initialised) when there is none.
    Value& operator[](const Key& key) {
        if ((count_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 64 : slots_.size() * 2);
        for (size_t i = home(key, slots_.size());; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                s.value = Value{};
                ++count_;
                return s.value;
            }
            if (s.key == key) return s.value;
        }
    }

    // The value kept for `key`, or null.
    const Value* find(const Key& key) const {
        const size_t i = slotOf(key);
        return i == kNone ? nullptr : &slots_[i].value;
    }
    Value* find(const Key& key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

    // Drops `key` and its value; false when there was none. The slots after it in its run move back
    // into the gap unless their home lies between the gap and them, so every key stays reachable from
    // its home.
    bool erase(const Key& key) {
        size_t gap = slotOf(key);
        if (gap == kNone) return false;
        const size_t mask = slots_.size() - 1;
        for (size_t i = (gap + 1) & mask; slots_[i].used; i = (i + 1) & mask) {
            const size_t h = home(slots_[i].key, slots_.size());
            const bool stays = gap < i ? (h > gap && h <= i) : (h > gap || h <= i);
            if (stays) continue;
            slots_[gap] = std::move(slots_[i]);
            gap = i;
        }
        slots_[gap] = Slot{};
        --count_;
        return true;
    }

    template <class Pred> void eraseIf(Pred pred) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(old.size());
        count_ = 0;
        for (Slot& s : old)
            if (s.used && !pred(s.key, s.value)) place(std::move(s));
    }

    void clear() {
        slots_.clear();
        count_ = 0;
    }
    size_t size() const { return count_; }

private:
    // The key and the mark lead, so a probe reads one cache line of a slot however large the value.
    struct Slot {
        Key key{};
        bool used = false;
        Value value{};
    };

    static constexpr size_t kNone = ~size_t{0};
    size_t slotOf(const Key& key) const {
        if (slots_.empty()) return kNone;
        for (size_t i = home(key, slots_.size());; i = (i + 1) & (slots_.size() - 1)) {
            if (!slots_[i].used) return kNone;
            if (slots_[i].key == key) return i;
        }
    }
    static size_t home(const Key& key, size_t capacity) {
        uint64_t h = Hash{}(key);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        return static_cast<size_t>(h) & (capacity - 1);
    }
    void place(Slot&& s) {
        size_t i = home(s.key, slots_.size());
        while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = std::move(s);
        ++count_;
    }
    void rehash(size_t capacity) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(capacity);
        count_ = 0;
        for (Slot& s : old)
            if (s.used) place(std::move(s));
    }

    std::vector<Slot> slots_; // a power of two long, at most half full
    size_t count_ = 0;
};

} // namespace rt
