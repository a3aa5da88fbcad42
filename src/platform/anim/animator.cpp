/*
 * Runs a small state machine over named parameters and reports which pose to draw. Setters write
 * parameters by name or hash; once a frame update() adds to the state's time, tests the
 * transitions and takes at most one, and take() uses up its triggers before enter() switches
 * state. pose() can be asked at other times and follows base layers to the animator that is to be
 * drawn. awake() keeps a copy of the parameters for Rebind(). The FieldTraits functions at the end
 * turn the four record types into content values and back.
 */
#include "platform/anim/animator.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/record.h"
#include "platform/core/registry.h"

namespace rt {

RT_CLASS(Animator) {
    // After the game's updates, so parameters written this frame move the state this frame.
    cls.executionOrder(1000);
    cls.field("parameters", &Animator::parameters);
    cls.field("states", &Animator::states);
    cls.field("transitions", &Animator::transitions);
    cls.field("baseLayer", &Animator::baseLayer);
    cls.op("Play", &Animator::Play);
    cls.op("SetTrigger", &Animator::SetTrigger);
    cls.op("Rebind", &Animator::Rebind);
}

namespace {

// Each name stands at the index of its enumerator in the header, because parseName and nameOf cast
// between the two: "bool" at index 2 is AnimatorParameterType::Bool. A new enumerator needs its
// name at the same place.
constexpr std::array<std::string_view, 4> kTypeNames{"float", "int", "bool", "trigger"};
constexpr std::array<std::string_view, 6> kTestNames{"true", "false",  "greater",
                                                     "less", "equals", "notEqual"};
constexpr std::string_view kAnyState = "Any";
// Deeper than any character's layers go; a base that leads back round to its layer stops here
// instead of looping.
constexpr int kMaxLayers = 4;

// Finds the text in the table and casts its index to the enum. Text that is not there throws with
// the accepted names listed, as in: parameter type "double" is none of float, int, bool, trigger.
template <class E, size_t N>
E parseName(const Value& v, const std::array<std::string_view, N>& names, const char* what) {
    const std::string& s = v.asString(what);
    for (size_t i = 0; i < N; ++i)
        if (names[i] == s) return static_cast<E>(i);
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    throw FormatError(std::string(what) + " \"" + s + "\" is none of " + list);
}

template <class E, size_t N> Value nameOf(E e, const std::array<std::string_view, N>& names) {
    return std::string(names[static_cast<size_t>(e)]);
}

} // namespace

// The bytes are taken as unsigned, so the result does not depend on whether char is signed, and
// the multiplication wraps at 32 bits. Hashes can be negative: "a" gives 3826002220, which comes
// back as -468965076.
int Animator::stringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

AnimatorParameter& Animator::addParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    // The hash is taken before the name is moved from.
    p.hash = stringToHash(name);
    p.name = std::move(name);
    p.type = type;
    parameters.push_back(std::move(p));
    // The reference points into the vector, so it holds only until parameters next grows or is
    // replaced.
    return parameters.back();
}

// Names are not checked for duplicates; the first declared parameter wins and hides later ones of
// the same name.
AnimatorParameter* Animator::find(std::string_view name) {
    for (AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}
const AnimatorParameter* Animator::find(std::string_view name) const {
    // The lookup itself changes nothing, so the const form borrows it instead of repeating the
    // loop.
    return const_cast<Animator*>(this)->find(name);
}
// Relies on the stored hash matching the name, so code that fills in a parameter by hand must set
// both. If two names share a hash, the first declared is found.
AnimatorParameter* Animator::find(int hash) {
    for (AnimatorParameter& p : parameters)
        if (p.hash == hash) return &p;
    return nullptr;
}
const AnimatorParameter* Animator::find(int hash) const { return const_cast<Animator*>(this)->find(hash); }

namespace {

// These helpers take the result of find() as it is: null and a parameter of another type both fall
// through, which is what lets the public setters and getters be single calls.
void writeFloat(AnimatorParameter* p, float v) {
    if (p && p->type == AnimatorParameterType::Float) p->floatValue = v;
}
void writeInt(AnimatorParameter* p, int v) {
    if (p && p->type == AnimatorParameterType::Int) p->intValue = v;
}
// Bools and triggers share boolValue, so the caller says which it means: setBool leaves a trigger
// alone, and setTrigger leaves a bool alone.
void writeBool(AnimatorParameter* p, bool v, AnimatorParameterType type) {
    if (p && p->type == type) p->boolValue = v;
}
float readFloat(const AnimatorParameter* p) {
    return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}
int readInt(const AnimatorParameter* p) {
    return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}
// Accepts both kinds, so getBool on a trigger tells whether it is set and not yet used up.
bool readBool(const AnimatorParameter* p) {
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) &&
           p->boolValue;
}

} // namespace

void Animator::setFloat(std::string_view name, float value) { writeFloat(find(name), value); }
void Animator::setFloat(int hash, float value) { writeFloat(find(hash), value); }
void Animator::setInteger(std::string_view name, int value) { writeInt(find(name), value); }
void Animator::setInteger(int hash, int value) { writeInt(find(hash), value); }
void Animator::setBool(std::string_view name, bool value) {
    writeBool(find(name), value, AnimatorParameterType::Bool);
}
void Animator::setBool(int hash, bool value) { writeBool(find(hash), value, AnimatorParameterType::Bool); }
void Animator::setTrigger(std::string_view name) {
    writeBool(find(name), true, AnimatorParameterType::Trigger);
}
void Animator::setTrigger(int hash) { writeBool(find(hash), true, AnimatorParameterType::Trigger); }
void Animator::resetTrigger(std::string_view name) {
    writeBool(find(name), false, AnimatorParameterType::Trigger);
}

float Animator::getFloat(std::string_view name) const { return readFloat(find(name)); }
float Animator::getFloat(int hash) const { return readFloat(find(hash)); }
int Animator::getInteger(std::string_view name) const { return readInt(find(name)); }
int Animator::getInteger(int hash) const { return readInt(find(hash)); }
bool Animator::getBool(std::string_view name) const { return readBool(find(name)); }
bool Animator::getBool(int hash) const { return readBool(find(hash)); }

const AnimatorState* Animator::state(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::play(std::string_view name) {
    const AnimatorState* s = state(name);
    if (!s) {
        logWarning("Animator on \"" + gameObject().path() + "\" has no state \"" + std::string(name) + "\"");
        return;
    }
    // Playing the state the animator is already in starts it again, with its time back at 0.
    enter(s->name);
}

// Does not check the name. The callers do: play() and passes() look the state up, and update()
// passes the first state's own name.
void Animator::enter(const std::string& name) {
    current_ = name;
    stateTime_ = 0;
}

// Steps down one base at a time for as long as the layer reached is in its first state. An overlay
// in its first state over a base in "Run" gives the base's "Run" pose; once the overlay moves on,
// its own pose is drawn. A layer without states also ends the walk, and its pose is empty.
AnimatorPose Animator::pose() const {
    const Animator* drawn = this;
    for (int depth = 0; depth < kMaxLayers; ++depth) {
        const Animator* base = drawn->baseLayer.get();
        if (!base || drawn->states.empty() || drawn->currentState() != drawn->states.front().name) break;
        drawn = base;
    }
    return drawn->ownPose();
}

AnimatorPose Animator::ownPose() const {
    AnimatorPose out;
    const AnimatorState* s = state(currentState());
    if (!s) return out;
    out.pose = s->pose.empty() ? s->name : s->pose;
    // An int is converted here because readFloat gives 0 for any type but Float; a bool or trigger
    // named as the blend therefore gives 0.
    if (const AnimatorParameter* p = find(std::string_view(s->blend)))
        out.blend = p->type == AnimatorParameterType::Int ? static_cast<float>(p->intValue) : readFloat(p);
    out.stateTime = stateTime_;
    return out;
}

std::vector<std::pair<std::string, Value>> Animator::parameterValues() const {
    std::vector<std::pair<std::string, Value>> out;
    out.reserve(parameters.size());
    for (const AnimatorParameter& p : parameters) {
        switch (p.type) {
        case AnimatorParameterType::Float:
            out.emplace_back(p.name, Value(p.floatValue));
            break;
        case AnimatorParameterType::Int:
            out.emplace_back(p.name, Value(p.intValue));
            break;
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            out.emplace_back(p.name, Value(p.boolValue));
            break;
        }
    }
    return out;
}

// Each value becomes a float first, so one set of comparisons serves every type: a set bool is 1,
// and "true" also holds for an int of 3. A parameter the animator lacks fails every test, "false"
// and "notEqual" included. Equality is exact, with no tolerance for floats.
bool Animator::holds(const AnimatorCondition& c) const {
    const AnimatorParameter* p = find(std::string_view(c.parameter));
    if (!p) return false;
    bool isBool = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
    float v = isBool                                  ? (p->boolValue ? 1.0f : 0.0f)
              : p->type == AnimatorParameterType::Int ? static_cast<float>(p->intValue)
                                                      : p->floatValue;
    switch (c.test) {
    case AnimatorTest::True:
        return v != 0;
    case AnimatorTest::False:
        return v == 0;
    case AnimatorTest::Greater:
        return v > c.value;
    case AnimatorTest::Less:
        return v < c.value;
    case AnimatorTest::Equals:
        return v == c.value;
    case AnimatorTest::NotEqual:
        return v != c.value;
    }
    return false;
}

// A transition without conditions passes as soon as it is looked at. One that leads to an unknown
// state is passed over without a warning, which keeps current_ on a state that exists.
bool Animator::passes(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.when)
        if (!holds(c)) return false;
    return state(t.to) != nullptr;
}

// Only triggers named in the transition taken are cleared. Any other trigger stays set, so one
// fired too early for the present state waits until a transition uses it or resetTrigger clears
// it.
void Animator::take(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.when)
        if (AnimatorParameter* p = find(std::string_view(c.parameter));
            p && p->type == AnimatorParameterType::Trigger)
            p->boolValue = false;
    enter(t.to);
}

// current_ is empty before the first update and after Rebind(); the first state is reported in the
// meantime, so pose() has something to draw.
const std::string& Animator::currentState() const {
    return current_.empty() && !states.empty() ? states.front().name : current_;
}

// Copies the values along with the names, so what is set before this point counts as a starting
// value.
void Animator::awake() { woke_ = parameters; }

void Animator::Rebind() {
    // Matched by name and type instead of position, so parameters added since waking keep their
    // present values and do not upset the others.
    for (AnimatorParameter& p : parameters)
        for (const AnimatorParameter& w : woke_)
            if (w.name == p.name && w.type == p.type) p = w;
    // Left empty so that the next update enters whatever state is first by then.
    current_.clear();
    stateTime_ = 0;
}

void Animator::update() {
    if (current_.empty() && !states.empty()) enter(states.front().name);
    // Time is added before the transitions are tested, so a state entered this frame is drawn at
    // time 0 and gets its first step on the next frame.
    stateTime_ += rt::deltaTime();
    // Without the test against current_, a bool that stays true, such as "Lose", would enter its
    // state again every frame and hold its time at 0.
    for (const AnimatorTransition& t : transitions)
        if (t.from == kAnyState && t.to != current_ && passes(t)) return take(t);
    // Here a transition may lead back to its own state, which restarts that state's time.
    // Returning after the first match means a chain of states takes one frame for each step.
    for (const AnimatorTransition& t : transitions)
        if (t.from == current_ && passes(t)) return take(t);
}

// The present value is written under "default", so a dump taken while the game runs shows live
// parameters, and reading it back starts from them.
Value FieldTraits<AnimatorParameter>::get(const AnimatorParameter& p) {
    Value current;
    switch (p.type) {
    case AnimatorParameterType::Float:
        current = p.floatValue;
        break;
    case AnimatorParameterType::Int:
        current = p.intValue;
        break;
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
        current = p.boolValue;
        break;
    }
    return Record::make({{"name", p.name}, {"type", nameOf(p.type, kTypeNames)}, {"default", current}});
}

void FieldTraits<AnimatorParameter>::set(AnimatorParameter& m, const Value& v) {
    Record r(v, "animator parameter", {"name", "type", "default"});
    // Built in a local and moved over at the end, so a malformed record that throws leaves the old
    // parameter as it was. The other set functions below work the same way.
    AnimatorParameter p;
    p.name = r.at("name").asString("parameter name");
    // get() does not write the hash, so it is worked out again here; lookups by hash depend on it.
    p.hash = Animator::stringToHash(p.name);
    p.type = parseName<AnimatorParameterType>(r.at("type"), kTypeNames, "parameter type");
    // A default that is absent or null leaves the zero or false the struct starts with.
    if (const Value* d = r.find("default"); d && !d->isNull()) {
        switch (p.type) {
        case AnimatorParameterType::Float:
            p.floatValue = d->asFloat("parameter default");
            break;
        case AnimatorParameterType::Int:
            p.intValue = d->asInt("parameter default");
            break;
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            p.boolValue = d->asBool("parameter default");
            break;
        }
    }
    m = std::move(p);
}

Value FieldTraits<AnimatorCondition>::get(const AnimatorCondition& c) {
    return Record::make(
        {{"parameter", c.parameter}, {"test", nameOf(c.test, kTestNames)}, {"value", c.value}});
}

void FieldTraits<AnimatorCondition>::set(AnimatorCondition& m, const Value& v) {
    Record r(v, "animator condition", {"parameter", "test", "value"});
    AnimatorCondition c;
    c.parameter = r.at("parameter").asString("condition parameter");
    c.test = parseName<AnimatorTest>(r.at("test"), kTestNames, "condition test");
    // "true" and "false" compare with nothing, so "value" is read only for the other four tests,
    // and {"parameter": "Lose", "test": "true"} is complete.
    if (c.test != AnimatorTest::True && c.test != AnimatorTest::False)
        c.value = r.at("value").asFloat("condition value");
    m = std::move(c);
}

Value FieldTraits<AnimatorState>::get(const AnimatorState& s) {
    return Record::make({{"name", s.name}, {"pose", s.pose}, {"blend", s.blend}});
}

void FieldTraits<AnimatorState>::set(AnimatorState& m, const Value& v) {
    Record r(v, "animator state", {"name", "pose", "blend"});
    AnimatorState s;
    s.name = r.at("name").asString("state name");
    // Both are optional: ownPose() draws the state's name when the pose is empty.
    if (const Value* p = r.find("pose")) s.pose = p->asString("state pose");
    if (const Value* b = r.find("blend")) s.blend = b->asString("state blend");
    m = std::move(s);
}

Value FieldTraits<AnimatorTransition>::get(const AnimatorTransition& t) {
    return Record::make(
        {{"from", t.from}, {"to", t.to}, {"when", FieldTraits<std::vector<AnimatorCondition>>::get(t.when)}});
}

void FieldTraits<AnimatorTransition>::set(AnimatorTransition& m, const Value& v) {
    Record r(v, "animator transition", {"from", "to", "when"});
    AnimatorTransition t;
    // The state names are not checked against the animator here, since a transition is read
    // without its states at hand; passes() looks the target up when the game runs.
    t.from = r.at("from").asString("transition from");
    t.to = r.at("to").asString("transition to");
    // Without "when" the list stays empty, and the transition is taken as soon as its from state
    // is reached and no earlier one passes.
    if (const Value* w = r.find("when")) FieldTraits<std::vector<AnimatorCondition>>::set(t.when, *w);
    m = std::move(t);
}

} // namespace rt
