// A prop's own motion, picked by the key in `type`: a slide up, down, left or right and back, an
// endless spin, or a swing about one axis. Steps are per frame, not per second.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

class Animations : public rt::Component {
public:
    // The motion: "updown", "downup", "leftright", "rightleft", "rotatefull" or "rotatereverse" and an axis
    // letter ("rotatefullz"); matched exactly, and any other text leaves the prop still.
    std::string type;
    float speed = 7;     // each frame moves speed x 0.1 units or turns speed x 0.1 degrees
    float distance = 40; // length of a slide, world units
    float degree = 360;  // top of a swing, degrees above the starting angle
    bool upOrDown = false;
    bool downOrUp = false;
    bool leftOrRight = false;
    bool rightOrLeft = false;
    bool rotateZ = true;
    bool rotateY = true;
    bool rotateX = true;
    rt::Vec3 firstPos; // world position on the first frame
    rt::Vec3 firstRot; // world Euler angles on the first frame

    void start() override;
    void update() override;

    // One frame of each motion.
    void UpDown();
    void DownUp();
    void LeftRight();
    void RightLeft();
    void RotateFullZ();
    void RotateReverseZ();
    void RotateFullY();
    void RotateReverseY();
    void RotateFullX();
    void RotateReverseX();

    // How far one frame slides or turns the prop.
    float step() const { return speed * 0.1f; }

private:
    // Moves one axis of the world position by `delta`; returns the value read back.
    float slide(float rt::Vec3::*axis, float delta);
    // Turns one world Euler angle by `delta`; returns the angle read back, in 0..360.
    float turn(float rt::Vec3::*axis, float delta);
    // A swing between the starting angle + 2 and + `degree`, rising while `rising` is set.
    void swing(float rt::Vec3::*axis, bool& rising);
};
