#include "round/CharacterControlBOT.h"

#include "platform/core/registry.h"

rt::Ref<CharacterControlBOT> CharacterControlBOT::characterControlbot;

struct CharacterControlBOTRegistration {
    static void fill(rt::ClassBuilder<CharacterControlBOT>& cls) {
        using C = CharacterControlBOT;
        cls.field("velocity", &C::velocity);
        cls.field("acceleration", &C::acceleration);
        cls.field("decelaration", &C::decelaration);
        cls.field("VelocityHash", &C::VelocityHash);
        cls.field("speedrun", &C::speedrun);
        cls.field("finishControl", &C::finishControl);
        cls.field("throwAccess", &C::throwAccess);
        cls.field("ball", &C::ball);
        cls.field("_directionSum", &C::_directionSum);
        cls.field("ParaNormalize", &C::ParaNormalize);
        cls.field("difference", &C::difference);
        cls.field("_inputStartPose", &C::_inputStartPose);
        cls.field("_inputEndPose", &C::_inputEndPose);
        cls.field("_inputPositionCurrent", &C::_inputPositionCurrent);
        cls.field("InputCurrent", &C::InputCurrent);
        cls.field("routes", &C::routes);
        cls.field("tParam", &C::tParam);
        cls.field("ballpos", &C::ballpos);
        cls.field("speed", &C::speed);
        cls.field("coroutineAllowed", &C::coroutineAllowed);
        cls.field("routetoGo", &C::routetoGo);
        cls.field("aimerposCurvefirst", &C::aimerposCurvefirst);
        cls.field("aimerposCurvelast", &C::aimerposCurvelast);
        cls.op("Run", &C::Run);
        cls.staticInstance(C::characterControlbot);
    }
};

RT_CLASS(CharacterControlBOT) { CharacterControlBOTRegistration::fill(cls); }

void CharacterControlBOT::start() { characterControlbot = this; }

void CharacterControlBOT::update() {}

void CharacterControlBOT::Run() {}

void CharacterControlBOT::ThrowSide() {}

rt::Routine CharacterControlBOT::ThrowRoute() { co_return; }

void CharacterControlBOT::onTriggerEnter(rt::GameObject&) {}
