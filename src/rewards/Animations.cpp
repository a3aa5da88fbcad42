/*
 * Moves a prop by one small step each frame, along a path chosen by a text key. The pose saved on
 * the first frame is the fixed reference for the slides and swings, so they return toward it
 * instead of drifting. Each frame looks the key up in a table and runs one motion, which goes
 * through slide() or turn() and compares the value read back with its limit. A flag per motion
 * remembers the current direction between frames, while the full spins keep no state.
 */
#include "rewards/Animations.h"

#include "platform/core/registry.h"

RT_CLASS(Animations) {
    cls.field("type", &Animations::type);
    cls.field("speed", &Animations::speed);
    cls.field("distance", &Animations::distance);
    cls.field("degree", &Animations::degree);
    cls.field("upOrDown", &Animations::upOrDown);
    cls.field("downOrUp", &Animations::downOrUp);
    cls.field("leftOrRight", &Animations::leftOrRight);
    cls.field("rightOrLeft", &Animations::rightOrLeft);
    cls.field("rotateZ", &Animations::rotateZ);
    cls.field("rotateY", &Animations::rotateY);
    cls.field("rotateX", &Animations::rotateX);
    cls.field("firstPos", &Animations::firstPos);
    cls.field("firstRot", &Animations::firstRot);
    cls.op("UpDown", &Animations::UpDown);
    cls.op("DownUp", &Animations::DownUp);
    cls.op("LeftRight", &Animations::LeftRight);
    cls.op("RightLeft", &Animations::RightLeft);
    cls.op("RotateFullZ", &Animations::RotateFullZ);
    cls.op("RotateReverseZ", &Animations::RotateReverseZ);
    cls.op("RotateFullY", &Animations::RotateFullY);
    cls.op("RotateReverseY", &Animations::RotateReverseY);
    cls.op("RotateFullX", &Animations::RotateFullX);
    cls.op("RotateReverseX", &Animations::RotateReverseX);
}

namespace {
// Pairs a key with the member function it runs, so a new motion needs a row in the table and no
// new branch in update().
struct Motion {
    const char* key;
    void (Animations::*run)();
};
// Matched in this order; the first equal key runs.
constexpr Motion kMotions[] = {
    {"updown", &Animations::UpDown},           {"downup", &Animations::DownUp},
    {"leftright", &Animations::LeftRight},     {"rightleft", &Animations::RightLeft},
    {"rotatefullz", &Animations::RotateFullZ}, {"rotatereversez", &Animations::RotateReverseZ},
    {"rotatefully", &Animations::RotateFullY}, {"rotatereversey", &Animations::RotateReverseY},
    {"rotatefullx", &Animations::RotateFullX}, {"rotatereversex", &Animations::RotateReverseX},
};
// The swings turn back this far above their starting angle rather than at it.
constexpr float kSwingFloor = 2;
} // namespace

// Has to run before the first update(): the slide and swing limits are measured from these two
// values.
void Animations::start() {
    firstPos = gameObject().position();
    firstRot = gameObject().eulerAngles();
}

// A linear search by exact text, repeated each frame, so a change of `type` takes effect on the
// next update. The new motion still measures from the pose saved in start().
void Animations::update() {
    for (const Motion& motion : kMotions) {
        if (type == motion.key) {
            (this->*motion.run)();
            return;
        }
    }
}

// The member pointer picks x, y or z, so one body serves all four slides. The whole position is
// read and written back, which leaves the other two axes as they were.
float Animations::slide(float rt::Vec3::*axis, float delta) {
    rt::Vec3 p = gameObject().position();
    p.*axis += delta;
    gameObject().setPosition(p);
    return gameObject().position().*axis;
}

// The returned angle can differ from the sum written: 359.8 plus 0.7 makes 360.5, which reads back
// near 0.5 because angles stay within one turn.
float Animations::turn(float rt::Vec3::*axis, float delta) {
    rt::Vec3 e = gameObject().eulerAngles();
    e.*axis += delta;
    gameObject().setEulerAngles(e);
    return gameObject().eulerAngles().*axis;
}

// With the default speed 7 a step is 0.7 units, so a distance of 40 is reached on frame 58, at
// about 40.6. The position is not clamped to the limit; the flag flips and the next frame heads
// back.
void Animations::UpDown() {
    if (!upOrDown) {
        if (slide(&rt::Vec3::y, step()) >= firstPos.y + distance) upOrDown = true;
    } else if (slide(&rt::Vec3::y, -step()) <= firstPos.y) {
        upOrDown = false;
    }
}

// Mirror of UpDown(): the first leg goes below the start, and the flag is set while the prop
// climbs back.
void Animations::DownUp() {
    if (!downOrUp) {
        if (slide(&rt::Vec3::y, -step()) <= firstPos.y - distance) downOrUp = true;
    } else if (slide(&rt::Vec3::y, step()) >= firstPos.y) {
        downOrUp = false;
    }
}

// The first leg runs toward negative x, so the limit is the start minus `distance`.
void Animations::LeftRight() {
    if (!leftOrRight) {
        if (slide(&rt::Vec3::x, -step()) <= firstPos.x - distance) leftOrRight = true;
    } else if (slide(&rt::Vec3::x, step()) >= firstPos.x) {
        leftOrRight = false;
    }
}

void Animations::RightLeft() {
    if (!rightOrLeft) {
        if (slide(&rt::Vec3::x, step()) >= firstPos.x + distance) rightOrLeft = true;
    } else if (slide(&rt::Vec3::x, -step()) <= firstPos.x) {
        rightOrLeft = false;
    }
}

// The flags passed in default to true, so a swing begins by rising. From a starting angle of 30
// with `degree` 90, it rises until the angle reads at least 120, then falls until it reads at most
// 32.
void Animations::swing(float rt::Vec3::*axis, bool& rising) {
    if (!rising) {
        if (turn(axis, -step()) <= firstRot.*axis + kSwingFloor) rising = true;
    } else if (turn(axis, step()) >= firstRot.*axis + degree) {
        rising = false;
    }
}

// The full spins ignore the angle turn() returns: they have no limit and use neither `degree` nor
// the saved rotation.
void Animations::RotateFullZ() { turn(&rt::Vec3::z, step()); }
void Animations::RotateReverseZ() { swing(&rt::Vec3::z, rotateZ); }
void Animations::RotateFullY() { turn(&rt::Vec3::y, step()); }
void Animations::RotateReverseY() { swing(&rt::Vec3::y, rotateY); }
void Animations::RotateFullX() { turn(&rt::Vec3::x, step()); }
void Animations::RotateReverseX() { swing(&rt::Vec3::x, rotateX); }
