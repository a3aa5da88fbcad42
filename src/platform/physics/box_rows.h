// Inside the physics (game code includes physics.h): boxes kept four to a row, each side of the four
// in one vector, so that one box is tried against four at once. The ray query tries every ray's box
// against every moving collider's and, in a small scene, every standing one's.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/physics/float4.h"
#include "platform/physics/shape.h"

namespace rt {

class BoxRows {
public:
    size_t size() const { return size_; }
    void clear() {
        rows_.clear();
        size_ = 0;
    }
    // Adds a box after the others, as the i-th.
    void push(const Bounds& b) {
        // The lanes of a row no box has are left not-a-number, which meets nothing.
        if (size_ % 4 == 0) rows_.push_back(Row{});
        ++size_;
        set(size_ - 1, b);
    }
    void set(size_t i, const Bounds& b) {
        Row& r = rows_[i / 4];
        size_t lane = i % 4;
        r.lox[lane] = b.lo.x;
        r.loy[lane] = b.lo.y;
        r.loz[lane] = b.lo.z;
        r.hix[lane] = b.hi.x;
        r.hiy[lane] = b.hi.y;
        r.hiz[lane] = b.hi.z;
    }
    // Calls `met(i)` for every box that `box` meets (as Bounds::overlaps tells), in order. The boxes
    // of a row are tried before any of them is handed on, so a call may change the box it is given,
    // though never how many there are.
    template <class F> void meeting(const Bounds& box, F&& met) const {
        Float4 lox = all(box.lo.x), loy = all(box.lo.y), loz = all(box.lo.z);
        Float4 hix = all(box.hi.x), hiy = all(box.hi.y), hiz = all(box.hi.z);
        const Row* rows = rows_.data();
        for (size_t row = 0, n = rows_.size(); row < n; ++row) {
            const Row& r = rows[row];
            Mask4 meets = (r.lox <= hix) & (r.hix >= lox) & (r.loy <= hiy) & (r.hiy >= loy) & (r.loz <= hiz) &
                          (r.hiz >= loz);
            uint64_t halves[2];
            std::memcpy(halves, &meets, sizeof halves);
            if ((halves[0] | halves[1]) == 0) continue;
            // One bit a lane, from the lowest bit of each lane's all-ones or zeros.
            uint64_t lanes =
                (halves[0] & 1) | (halves[0] >> 31 & 2) | (halves[1] & 1) << 2 | (halves[1] >> 29 & 8);
            for (; lanes != 0; lanes &= lanes - 1)
                met(static_cast<uint32_t>(4 * row + std::countr_zero(lanes)));
        }
    }

private:
    static constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        Float4 lox = all(kNan), loy = all(kNan), loz = all(kNan);
        Float4 hix = all(kNan), hiy = all(kNan), hiz = all(kNan);
    };
    std::vector<Row> rows_;
    size_t size_ = 0;
};

} // namespace rt
