// The two engines the physics benchmark sets side by side, behind one small interface: ours, and
// Bullet when it is available. Each builds the same bodies, is moved and pushed the same way, casts
// the same rays and reports its manifolds and contact points the same way.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

#ifdef RUNTOSS_WITH_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace bench {

// One body of a scene, in the game's units.
struct BodyPlan {
    enum Role {
        Static,    // a course piece
        Trigger,   // a volume that only reports overlaps
        Dynamic,   // pushed by gravity and contacts
        Kinematic, // moved by code, pushes others, is never pushed
        Runner,    // a dynamic capsule the game moves by code every step: no gravity, no turning
    } role;
    enum Form { Box, Sphere, Capsule } form;
    rt::Vec3 at;
    rt::Vec3 size{}; // a box's, side to side
    float radius = 0;
    float height = 0; // a capsule's, end to end, upright
    float drag = 0;   // per second
};

// What a step gave the solver: manifolds between solids that touch, and their points.
struct Counts {
    size_t manifolds = 0, points = 0;
};

class Side {
public:
    virtual ~Side() = default;
    // The body's index, for the calls below.
    virtual int add(const BodyPlan& plan) = 0;
    // Moves the body where code puts it.
    virtual void place(int body, rt::Vec3 at) = 0;
    virtual void push(int body, rt::Vec3 velocityChange) = 0;
    virtual bool ray(rt::Vec3 from, rt::Vec3 direction, float length) = 0;
    virtual void step(float dt) = 0;
    virtual Counts counts() = 0;
    virtual rt::Vec3 position(int body) = 0;
    virtual bool sleeping(int body) = 0;
};

// Both engines' settings, side by side, where they cannot be made the same.
inline constexpr float kFriction = 0.6f;
inline constexpr float kSleepSpeed = 0.1f;   // linear and angular, below which a body counts as still
inline constexpr float kSleepAfter = 0.5f;   // seconds still before it sleeps
inline constexpr float kAngularDrag = 0.05f; // ours by default, and the game's targets'
inline const char* kOurIterations = "10 velocity + 6 position";
inline const char* kBulletIterations = "10, split impulse";

class OurSide : public Side {
public:
    OurSide() : world_(engine_.world()) {
        rt::installPhysics(engine_);
        physics_ = engine_.system<rt::PhysicsSystem>();
    }

    int add(const BodyPlan& plan) override {
        rt::GameObject& o = world_.createObject("Body");
        o.setPosition(plan.at);
        rt::Collider* collider = nullptr;
        if (plan.form == BodyPlan::Box) {
            auto& box = world_.addComponent<rt::BoxCollider>(o);
            box.size = plan.size;
            collider = &box;
        } else if (plan.form == BodyPlan::Sphere) {
            auto& sphere = world_.addComponent<rt::SphereCollider>(o);
            sphere.radius = plan.radius;
            collider = &sphere;
        } else {
            auto& capsule = world_.addComponent<rt::CapsuleCollider>(o);
            capsule.radius = plan.radius;
            capsule.height = plan.height;
            collider = &capsule;
        }
        collider->isTrigger = plan.role == BodyPlan::Trigger;
        rt::Rigidbody* body = nullptr;
        if (plan.role != BodyPlan::Static && plan.role != BodyPlan::Trigger) {
            body = &world_.addComponent<rt::Rigidbody>(o);
            body->isKinematic = plan.role == BodyPlan::Kinematic;
            body->useGravity = plan.role == BodyPlan::Dynamic;
            body->freezeRotation = plan.role == BodyPlan::Runner;
            body->drag = plan.drag;
            body->angularDrag = kAngularDrag;
        }
        objects_.push_back(&o);
        bodies_.push_back(body);
        return static_cast<int>(objects_.size()) - 1;
    }
    void place(int body, rt::Vec3 at) override { objects_[body]->setPosition(at); }
    void push(int body, rt::Vec3 dv) override { bodies_[body]->addForce(dv, rt::ForceMode::VelocityChange); }
    bool ray(rt::Vec3 from, rt::Vec3 direction, float length) override {
        rt::RaycastHit hit;
        return physics_->raycast(world_, from, direction, length, &hit);
    }
    void step(float dt) override { physics_->fixedStep(world_, dt); }
    Counts counts() override {
        rt::PhysicsSystem::StepCounts c = physics_->lastStepCounts();
        return {c.manifolds, c.points};
    }
    rt::Vec3 position(int body) override { return objects_[body]->position(); }
    bool sleeping(int body) override { return bodies_[body] && bodies_[body]->isSleeping(); }

private:
    rt::Engine engine_;
    rt::World& world_;
    rt::PhysicsSystem* physics_;
    std::vector<rt::GameObject*> objects_;
    std::vector<rt::Rigidbody*> bodies_;
};

#ifdef RUNTOSS_WITH_BULLET

inline btVector3 bt(rt::Vec3 v) { return {v.x, v.y, v.z}; }

// Bullet's damping for our drag: ours scales velocity by 1 / (1 + drag dt) a step, Bullet's by
// (1 - damping)^dt.
inline float bulletDamping(float drag, float dt) { return 1 - std::pow(1 / (1 + drag * dt), 1 / dt); }

class BulletSide : public Side {
public:
    explicit BulletSide(float dt)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_), dt_(dt) {
        world_.setGravity({0, -9.81f, 0});
        world_.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        gDeactivationTime = kSleepAfter;
    }
    ~BulletSide() override {
        for (btRigidBody* body : bodies_) {
            world_.removeRigidBody(body);
            delete body->getMotionState();
            delete body;
        }
        for (btCollisionShape* shape : shapes_) delete shape;
    }

    int add(const BodyPlan& plan) override {
        btCollisionShape* shape = plan.form == BodyPlan::Box ? new btBoxShape(bt(plan.size * 0.5f))
                                  : plan.form == BodyPlan::Sphere
                                      ? static_cast<btCollisionShape*>(new btSphereShape(plan.radius))
                                      : new btCapsuleShape(plan.radius, plan.height - 2 * plan.radius);
        shapes_.push_back(shape);
        bool moves = plan.role == BodyPlan::Dynamic || plan.role == BodyPlan::Runner;
        float mass = moves ? 1 : 0;
        btVector3 inertia(0, 0, 0);
        if (moves) shape->calculateLocalInertia(mass, inertia);
        btTransform t;
        t.setIdentity();
        t.setOrigin(bt(plan.at));
        btRigidBody::btRigidBodyConstructionInfo info(mass, new btDefaultMotionState(t), shape, inertia);
        info.m_friction = kFriction;
        info.m_restitution = 0;
        info.m_linearDamping = bulletDamping(plan.drag, dt_);
        info.m_angularDamping = bulletDamping(kAngularDrag, dt_);
        info.m_linearSleepingThreshold = kSleepSpeed;
        info.m_angularSleepingThreshold = kSleepSpeed;
        auto* body = new btRigidBody(info);
        if (plan.role == BodyPlan::Trigger)
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (plan.role == BodyPlan::Kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world_.addRigidBody(body);
        if (plan.role == BodyPlan::Runner) {
            body->setGravity({0, 0, 0});
            body->setAngularFactor(0);
        }
        // Ours sweeps every moving collider; Bullet sweeps the thrown balls, which need it most.
        if (plan.form == BodyPlan::Sphere) {
            body->setCcdMotionThreshold(0.5f * plan.radius);
            body->setCcdSweptSphereRadius(0.6f * plan.radius);
        }
        bodies_.push_back(body);
        return static_cast<int>(bodies_.size()) - 1;
    }
    void place(int index, rt::Vec3 at) override {
        btRigidBody* body = bodies_[index];
        btTransform t = body->getWorldTransform();
        t.setOrigin(bt(at));
        body->getMotionState()->setWorldTransform(t);
        if (body->isKinematicObject()) return;
        body->setWorldTransform(t);
        body->activate();
    }
    void push(int index, rt::Vec3 dv) override {
        btRigidBody* body = bodies_[index];
        body->activate();
        body->setLinearVelocity(body->getLinearVelocity() + bt(dv));
    }
    bool ray(rt::Vec3 from, rt::Vec3 direction, float length) override {
        btVector3 a = bt(from), b = bt(from + direction.normalized() * length);
        btCollisionWorld::ClosestRayResultCallback hit(a, b);
        world_.rayTest(a, b, hit);
        return hit.hasHit();
    }
    void step(float dt) override { world_.stepSimulation(dt, 0); }
    Counts counts() override {
        Counts c;
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
            int n = manifold->getNumContacts();
            // Ours tests trigger overlaps without a manifold.
            if (n == 0 || !manifold->getBody0()->hasContactResponse() ||
                !manifold->getBody1()->hasContactResponse())
                continue;
            ++c.manifolds;
            c.points += static_cast<size_t>(n);
        }
        return c;
    }
    rt::Vec3 position(int index) override {
        btVector3 p = bodies_[index]->getWorldTransform().getOrigin();
        return {p.x(), p.y(), p.z()};
    }
    bool sleeping(int index) override { return bodies_[index]->getActivationState() == ISLAND_SLEEPING; }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    float dt_;
    std::vector<btCollisionShape*> shapes_;
    std::vector<btRigidBody*> bodies_;
};

#endif

} // namespace bench
