// The physics step on a scene shaped like a level: about 100 static course pieces, two capsule
// runners moved by code every step, a thrown ball and 20 targets knocked over by pushes, stepped
// 1000 times at 0.02 s. The same scene in Bullet, when it is available, is the reference. Taking the
// scene down is timed with it on both sides.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

#ifdef RUNTOSS_WITH_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace {

constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr int kPushStep = 100;
constexpr int kThrowStep = 50;

struct Piece {
    rt::Vec3 at, size;
};

// Platforms down the course (toward −z), with side walls and obstacles on every tenth.
std::vector<Piece> course() {
    std::vector<Piece> out;
    for (int i = 0; i < 70; ++i) out.push_back({{0, -0.5f, -10.0f * i}, {12, 1, 10}});
    for (int i = 0; i < 24; ++i) out.push_back({{i % 2 ? 7.0f : -7.0f, 1, -30.0f * (i / 2)}, {1, 3, 10}});
    for (int i = 0; i < 6; ++i) out.push_back({{3, 1, -100.0f * i - 50}, {2, 2, 1}});
    return out;
}

rt::Vec3 targetAt(int i) { return {-2.0f + (i % 5), 0.5f + (i / 5) * 1.0f, -20}; }

rt::Vec3 runnerAt(int runner, int step) { return {runner ? 3.0f : -3.0f, 1.0f, -0.05f * step * 9}; }

void ourScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        rt::Engine engine;
        rt::installPhysics(engine);
        rt::World& w = engine.world();
        auto* physics = engine.system<rt::PhysicsSystem>();
        for (const Piece& p : course()) {
            auto& o = w.createObject("Piece");
            o.setPosition(p.at);
            w.addComponent<rt::BoxCollider>(o).size = p.size;
        }
        std::vector<rt::GameObject*> runners, targets;
        for (int r = 0; r < 2; ++r) {
            auto& o = w.createObject("Runner");
            o.setPosition(runnerAt(r, 0));
            auto& c = w.addComponent<rt::CapsuleCollider>(o);
            c.radius = 0.5f;
            c.height = 2;
            w.addComponent<rt::Rigidbody>(o).isKinematic = true;
            runners.push_back(&o);
        }
        for (int i = 0; i < 20; ++i) {
            auto& o = w.createObject("Target");
            o.setPosition(targetAt(i));
            w.addComponent<rt::BoxCollider>(o);
            w.addComponent<rt::Rigidbody>(o);
            targets.push_back(&o);
        }
        auto& ball = w.createObject("Ball");
        ball.setPosition({0, 1, 5});
        w.addComponent<rt::SphereCollider>(ball).radius = 0.3f;
        auto& ballBody = w.addComponent<rt::Rigidbody>(ball);
        ballBody.useGravity = false;
        state.ResumeTiming();

        for (int s = 0; s < kSteps; ++s) {
            for (int r = 0; r < 2; ++r) runners[r]->setPosition(runnerAt(r, s));
            if (s == kThrowStep) ballBody.addForce({0, 0, -1000}, rt::ForceMode::Force);
            if (s == kPushStep)
                for (auto* t : targets)
                    t->getComponent<rt::Rigidbody>()->addForce({100, 0, 0}, rt::ForceMode::VelocityChange);
            physics->fixedStep(w, kStep);
        }
        benchmark::DoNotOptimize(targets[0]->position());
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(ourScene)->Unit(benchmark::kMillisecond);

#ifdef RUNTOSS_WITH_BULLET

btVector3 bt(rt::Vec3 v) { return {v.x, v.y, v.z}; }

void bulletScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity({0, -9.81f, 0});
        std::vector<btCollisionShape*> shapes;
        std::vector<btRigidBody*> bodies;
        auto addBody = [&](btCollisionShape* shape, rt::Vec3 at, float mass) {
            shapes.push_back(shape);
            btVector3 inertia(0, 0, 0);
            if (mass > 0) shape->calculateLocalInertia(mass, inertia);
            btTransform t;
            t.setIdentity();
            t.setOrigin(bt(at));
            btRigidBody::btRigidBodyConstructionInfo info(mass, new btDefaultMotionState(t), shape, inertia);
            info.m_friction = 0.6f;
            auto* body = new btRigidBody(info);
            world.addRigidBody(body);
            bodies.push_back(body);
            return body;
        };
        for (const Piece& p : course()) addBody(new btBoxShape(bt(p.size * 0.5f)), p.at, 0);
        std::vector<btRigidBody*> runners, targets;
        for (int r = 0; r < 2; ++r) {
            btRigidBody* body = addBody(new btCapsuleShape(0.5f, 1), runnerAt(r, 0), 0);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            runners.push_back(body);
        }
        for (int i = 0; i < 20; ++i)
            targets.push_back(addBody(new btBoxShape({0.5f, 0.5f, 0.5f}), targetAt(i), 1));
        btRigidBody* ball = addBody(new btSphereShape(0.3f), {0, 1, 5}, 1);
        ball->setGravity({0, 0, 0});
        ball->setCcdMotionThreshold(0.15f);
        ball->setCcdSweptSphereRadius(0.2f);
        state.ResumeTiming();

        long contacts = 0;
        for (int s = 0; s < kSteps; ++s) {
            for (int r = 0; r < 2; ++r) {
                btTransform t;
                t.setIdentity();
                t.setOrigin(bt(runnerAt(r, s)));
                runners[r]->getMotionState()->setWorldTransform(t);
            }
            if (s == kThrowStep) {
                ball->activate();
                ball->setLinearVelocity(ball->getLinearVelocity() + btVector3(0, 0, -1000 * kStep));
            }
            if (s == kPushStep)
                for (auto* t : targets) {
                    t->activate();
                    t->setLinearVelocity(t->getLinearVelocity() + btVector3(100, 0, 0));
                }
            world.stepSimulation(kStep, 0);
            // Contacts are read each step, as ours are delivered.
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
                contacts += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        }
        benchmark::DoNotOptimize(contacts);
        for (btRigidBody* body : bodies) {
            world.removeRigidBody(body);
            delete body->getMotionState();
            delete body;
        }
        for (btCollisionShape* shape : shapes) delete shape;
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(bulletScene)->Unit(benchmark::kMillisecond);

#endif

} // namespace
