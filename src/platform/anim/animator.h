// An animator: named parameters that game code writes, and a small state machine from content that
// picks the pose a renderer draws. In a scene file:
//
//   { "class": "Animator", "fields": {
//       "parameters": [ { "name": "Velocity", "type": "float" }, { "name": "Lose", "type": "bool" },
//                       { "name": "Winint", "type": "int", "default": 0 } ],
//       "states": [ { "name": "Idle", "pose": "idle" },
//                   { "name": "Run", "pose": "run", "blend": "Velocity" },
//                   { "name": "Lose", "pose": "lose" } ],
//       "transitions": [
//           { "from": "Idle", "to": "Run", "when": [ { "parameter": "Velocity", "test": "greater", "value": 0
//           } ] }, { "from": "Run", "to": "Idle", "when": [ { "parameter": "Velocity", "test": "less",
//           "value": 0.001 } ] }, { "from": "Any", "to": "Lose", "when": [ { "parameter": "Lose", "test":
//           "true" } ] } ] } }
//
// Parameter types are "float", "int", "bool" and "trigger" (a bool that the transition it lets
// through sets back to false). Tests are "true", "false", "greater", "less", "equals", "notEqual";
// the last four compare with "value". The first state is where the animator starts. Once per frame,
// after the game's own updates, the first transition whose tests all hold moves it on: those from
// "Any" first (never into the state it is in), then those from the present state, in file order.
//
// Writing or reading a parameter the animator does not have, or one of another type, does nothing
// (reads give 0 or false): characters share code but not every animator has every parameter.
//
// An animator can be a layer over another ("baseLayer": a reference to the object that carries it):
// while it is in its first state it draws the base's pose, and its other states draw over it. A
// character then shows the poses of two sets of parameters, written by different code, one at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"

namespace rt {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    int hash = 0; // Animator::stringToHash(name)
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false; // bools and triggers
};

enum class AnimatorTest { True, False, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorTest test = AnimatorTest::True;
    float value = 0;
};

struct AnimatorState {
    std::string name;
    std::string pose;  // what the renderer draws; the state's name when not given
    std::string blend; // a float or int parameter that shades the pose (a run by its speed), or ""
};

struct AnimatorTransition {
    std::string from; // a state name, or "Any"
    std::string to;
    std::vector<AnimatorCondition> when;
};

// What the renderer needs to pose a character this frame.
struct AnimatorPose {
    std::string pose;
    float blend = 0;     // the value of the state's blend parameter, 0 without one
    float stateTime = 0; // seconds of scaled time since the state was entered
};

class Animator : public Component {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    Ref<Animator> baseLayer;

    // A stable number for a parameter name (32-bit FNV-1a), the same in every build and run.
    static int stringToHash(std::string_view name);

    // Adds a parameter, as content does; returns it so a default can be given.
    AnimatorParameter& addParameter(std::string name, AnimatorParameterType type);

    void setFloat(std::string_view name, float value);
    void setFloat(int hash, float value);
    void setInteger(std::string_view name, int value);
    void setInteger(int hash, int value);
    void setBool(std::string_view name, bool value);
    void setBool(int hash, bool value);
    void setTrigger(std::string_view name);
    void setTrigger(int hash);
    void resetTrigger(std::string_view name);

    float getFloat(std::string_view name) const;
    float getFloat(int hash) const;
    int getInteger(std::string_view name) const;
    int getInteger(int hash) const;
    bool getBool(std::string_view name) const;
    bool getBool(int hash) const;
    bool hasParameter(std::string_view name) const { return find(name) != nullptr; }

    // Enters a state at once. A state the animator does not have logs a warning and changes nothing.
    void play(std::string_view state);
    // The state the animator is in (the first state until it moves); "" for one without states.
    const std::string& currentState() const;
    // The pose to draw: this animator's, or its base layer's while it is in its first state.
    AnimatorPose pose() const;

    // Every parameter, in declared order, with its value (floats, ints, and bools for bools and
    // triggers), for dumps.
    std::vector<std::pair<std::string, Value>> parameterValues() const;

    // Registered operations, so bindings can drive an animator.
    void Play(std::string state) { play(state); }
    void SetTrigger(std::string name) { setTrigger(name); }
    // Every parameter back to the value it had when the animator woke, and the first state.
    void Rebind();

    void awake() override;
    void update() override;

private:
    AnimatorParameter* find(std::string_view name);
    const AnimatorParameter* find(std::string_view name) const;
    AnimatorParameter* find(int hash);
    const AnimatorParameter* find(int hash) const;
    const AnimatorState* state(std::string_view name) const;
    bool holds(const AnimatorCondition& c) const;
    bool passes(const AnimatorTransition& t) const;
    void take(const AnimatorTransition& t);
    void enter(const std::string& state);

    AnimatorPose ownPose() const;

    std::vector<AnimatorParameter> woke_; // the parameters as content gave them
    std::string current_;
    float stateTime_ = 0;
};

template <> struct FieldTraits<AnimatorParameter> {
    static std::string kind() { return "animatorParameter"; }
    static Value get(const AnimatorParameter& p);
    static void set(AnimatorParameter& m, const Value& v);
};
template <> struct FieldTraits<AnimatorCondition> {
    static std::string kind() { return "animatorCondition"; }
    static Value get(const AnimatorCondition& c);
    static void set(AnimatorCondition& m, const Value& v);
};
template <> struct FieldTraits<AnimatorState> {
    static std::string kind() { return "animatorState"; }
    static Value get(const AnimatorState& s);
    static void set(AnimatorState& m, const Value& v);
};
template <> struct FieldTraits<AnimatorTransition> {
    static std::string kind() { return "animatorTransition"; }
    static Value get(const AnimatorTransition& t);
    static void set(AnimatorTransition& m, const Value& v);
};

} // namespace rt
