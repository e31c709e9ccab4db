/*
 * Simulates cloths as Bullet soft bodies whose nodes live in world space and are stepped by a
 * solve written here. Each cloth has a record with its soft body, pins and tethers, and the stages
 * skip a record that has no body. The stages build on one another: BuildDirty makes the bodies,
 * PrepareCloths sets gravity and pin velocities, StepCloths moves the nodes, and FinishCloths
 * corrects them and copies the shape to the component. The corrected nodes are also where the next
 * step starts.
 */
#include "engine/physics/internal/ClothSimulation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::physics_detail {

void ClothSimulation::Add(Cloth* cloth) {
    auto record = std::make_unique<ClothRecord>();
    record->world = owner;
    record->component = cloth;
    // The component holds a bare pointer to a record on the heap, which stays put when the list
    // grows or loses other entries.
    cloth->record = record.get();
    cloths.push_back(std::move(record));
}

// The erase destroys the record, so the component's pointer is cleared first and `record` must not
// be used after this returns.
void ClothSimulation::Remove(ClothRecord& record) {
    record.component->record = nullptr;
    ClothRecord* gone = &record;
    std::erase_if(cloths, [gone](const std::unique_ptr<ClothRecord>& r) { return r.get() == gone; });
}

// Only the components' pointers are cleared; the records stay in the list.
void ClothSimulation::Clear() {
    for (auto& cloth : cloths) {
        cloth->component->record = nullptr;
    }
}

void ClothSimulation::BuildDirty() {
    for (auto& cloth : cloths) {
        if (cloth->dirty) {
            BuildCloth(*cloth);
        }
    }
}

void ClothSimulation::BuildCloth(ClothRecord& record) {
    // Cleared before the checks, so a mesh that is refused is reported once and not tried again
    // until something marks the record dirty.
    record.dirty = false;
    Cloth& cloth = *record.component;
    // Dropped before the early returns: an empty or refused mesh leaves no body, and the later
    // stages then pass the cloth over.
    record.body.reset();
    const ClothMesh& mesh = cloth.restMesh;
    std::size_t count = mesh.vertices.size();
    if (count == 0) {
        return;
    }
    for (std::uint32_t index : mesh.triangles) {
        if (index >= count) {
            Log::Error("cloth on " + cloth.name() +
                       " has a triangle index out of range; it is not simulated");
            return;
        }
    }
    for (int index : mesh.threads) {
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            Log::Error("cloth on " + cloth.name() + " has a thread index out of range; it is not simulated");
            return;
        }
    }
    Transform& t = *cloth.transform();
    const Matrix4x4& toWorld = t.localToWorldMatrix();
    std::vector<btVector3> positions;
    positions.reserve(count);
    for (const Vector3& v : mesh.vertices) {
        positions.push_back(ToBullet(toWorld.MultiplyPoint(v)));
    }
    // Equal masses, so that setTotalMass below shares the cloth's mass evenly: a mass of 1 over 4
    // vertices gives 0.25 each.
    std::vector<btScalar> masses(count, 1.0f);
    record.gravity = world.getGravity();
    record.body =
        std::make_unique<btSoftBody>(&record.info, static_cast<int>(count), positions.data(), masses.data());
    btSoftBody& body = *record.body;
    // Links each pair once, in either order. Triangles 0 1 2 and 2 1 3 have six edges but give
    // five links, since 1-2 is shared; a second link there would make that edge stiffer than the
    // rest.
    auto link = [&body](int a, int b) {
        if (a != b && !body.checkLink(a, b)) {
            body.appendLink(a, b);
        }
    };
    // Threads are pairs of vertex indices and replace the triangle edges altogether. An odd index
    // at the end has no partner and is ignored.
    if (!mesh.threads.empty()) {
        for (std::size_t i = 0; i + 1 < mesh.threads.size(); i += 2) {
            link(mesh.threads[i], mesh.threads[i + 1]);
        }
    } else {
        for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            link(mesh.triangles[i], mesh.triangles[i + 1]);
            link(mesh.triangles[i + 1], mesh.triangles[i + 2]);
            link(mesh.triangles[i + 2], mesh.triangles[i]);
        }
    }
    // Links are solved one after another, so a regular order would pull the cloth towards one
    // side. The bending links are added later and are not shuffled.
    body.randomizeConstraints();
    // Link constants are divided by the stiffness, so it is kept above zero here, and bending
    // links are left out altogether when theirs is zero.
    body.m_materials[0]->m_kLST = std::clamp(cloth.stretchingStiffness, 0.01f, 1.0f);
    btSoftBody::Material* bending = body.appendMaterial();
    bending->m_kLST = std::clamp(cloth.bendingStiffness, 0.0f, 1.0f);
    if (bending->m_kLST > 0.0f) {
        body.generateBendingConstraints(2, bending);
    }
    body.m_cfg.kDP = std::clamp(cloth.damping, 0.0f, 1.0f);
    body.m_cfg.piterations = 4;
    // Bullet's own soft body collisions are off; CollideWithCapsules does that work.
    body.m_cfg.collisions = 0;
    body.setTotalMass(std::max(cloth.mass, 1e-3f), false);
    body.updateConstants();
    record.pins.clear();
    // Runs after setTotalMass, so the pins' share of the mass is dropped and not spread over the
    // free vertices. Zero mass gives an inverse mass of zero, which gravity, the link solve and
    // the capsules take as immovable. Pins out of range are skipped without refusing the mesh.
    for (int pin : mesh.pinnedVertices) {
        if (pin >= 0 && static_cast<std::size_t>(pin) < count) {
            body.setMass(pin, 0.0f);
            record.pins.push_back(pin);
        }
    }
    // Each free vertex is tethered to its nearest pin at its rest distance.
    record.tetherPin.assign(count, -1);
    record.tetherLength.assign(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        if (body.m_nodes[static_cast<int>(i)].m_im == 0.0f) {
            continue;
        }
        float best = SIMD_INFINITY;
        for (std::size_t p = 0; p < record.pins.size(); ++p) {
            float d = body.m_nodes[static_cast<int>(i)].m_x.distance(body.m_nodes[record.pins[p]].m_x);
            if (d < best) {
                best = d;
                record.tetherPin[i] = static_cast<int>(p);
            }
        }
        record.tetherLength[i] = best;
    }
    body.setUserIndex(OBJECT_NONE);
    body.setUserPointer(nullptr);
    // The masses of the pins changed the links' constants.
    body.updateConstants();
    cloth.current = mesh.vertices;
    cloth.currentWorld.clear();
    for (const btVector3& p : positions) {
        cloth.currentWorld.push_back(FromBullet(p));
    }
    cloth.current.resize(count);
    ++cloth.shapeVersion;
}

// `dt` must not be zero, and should be the time StepCloths is then given, as the pin velocities
// are worked out for it.
void ClothSimulation::PrepareCloths(float dt) {
    btVector3 gravity = world.getGravity();
    for (auto& record : cloths) {
        if (!record->body) {
            continue;
        }
        Cloth& cloth = *record->component;
        btSoftBody& body = *record->body;
        record->gravity =
            (cloth.useGravity() ? gravity : btVector3(0, 0, 0)) + ToBullet(cloth.externalAcceleration());
        // Pins ride on the transform: they are moved by their velocity over the step.
        const Matrix4x4& toWorld = cloth.transform()->localToWorldMatrix();
        for (int pin : record->pins) {
            btSoftBody::Node& node = body.m_nodes[pin];
            btVector3 target =
                ToBullet(toWorld.MultiplyPoint(cloth.restMesh.vertices[static_cast<std::size_t>(pin)]));
            // Measured from where the pin is now, so distance left over from the step before is
            // included. A pin 0.1 away with a `dt` of 0.02 gets a speed of 5.
            node.m_v = (target - node.m_x) / dt;
        }
    }
}

// The soft body's own position solve without its clusters, which the cloths never have: Bullet's step
// would allocate two arrays for them twice a substep. The nodes move by their velocities (gravity on the
// free ones, the pins' towards their targets), the links pull them back in `piterations` passes, and the
// velocities follow from the moves, damped.
void ClothSimulation::StepCloths(float dt, int substeps) {
    // `substeps` must be at least 1.
    float h = dt / static_cast<float>(substeps);
    for (auto& record : cloths) {
        if (!record->body) {
            continue;
        }
        btSoftBody& body = *record->body;
        btVector3 fall = record->gravity * h;
        int count = body.m_nodes.size();
        // Turns a substep's move into a damped velocity. With `h` 0.005 and damping 0.1, a move of
        // 0.01 gives 0.01 * 200 * 0.9 = 1.8. The damping acts once per substep, so more substeps
        // damp more.
        float damped = (1.0f / h) * (1.0f - body.m_cfg.kDP);
        for (int step = 0; step < substeps; ++step) {
            for (int i = 0; i < count; ++i) {
                btSoftBody::Node& node = body.m_nodes[i];
                if (node.m_im > 0) {
                    node.m_v += fall;
                }
                // The position before the move, from which the velocity is taken once the links
                // have pulled the node back.
                node.m_q = node.m_x;
                node.m_x += node.m_v * h;
            }
            for (int pass = 0; pass < body.m_cfg.piterations; ++pass) {
                btSoftBody::PSolve_Links(
                    &body, 1.0f, static_cast<float>(pass) / static_cast<float>(body.m_cfg.piterations));
            }
            for (int i = 0; i < count; ++i) {
                btSoftBody::Node& node = body.m_nodes[i];
                node.m_v = (node.m_x - node.m_q) * damped;
            }
        }
    }
}

void ClothSimulation::DrawDebugLines(btIDebugDraw& lines) {
    for (auto& record : cloths) {
        if (record->body) {
            btSoftBodyHelpers::Draw(record->body.get(), &lines, fDrawFlags::Links);
        }
    }
}

void ClothSimulation::FinishCloths() {
    for (auto& record : cloths) {
        if (!record->body) {
            continue;
        }
        Cloth& cloth = *record->component;
        btSoftBody& body = *record->body;
        int count = static_cast<int>(cloth.current.size());
        // Tethers come before the capsules, so where the two disagree the capsule has the last
        // word and a vertex may end up beyond its tether.
        if (cloth.useTethers()) {
            for (int i = 0; i < count; ++i) {
                int pin = record->tetherPin[static_cast<std::size_t>(i)];
                if (pin < 0) {
                    continue;
                }
                btSoftBody::Node& node = body.m_nodes[i];
                btVector3 anchor = body.m_nodes[record->pins[static_cast<std::size_t>(pin)]].m_x;
                btVector3 d = node.m_x - anchor;
                float length = d.length();
                float limit = record->tetherLength[static_cast<std::size_t>(i)];
                // A vertex 2.5 from its pin with a limit of 2 is put back at 2 and loses only its
                // outward speed; sideways and inward motion stay. The second test avoids dividing
                // by a zero length.
                if (length > limit && length > 1e-6f) {
                    btVector3 direction = d / length;
                    node.m_x = anchor + direction * limit;
                    float outward = node.m_v.dot(direction);
                    if (outward > 0) {
                        node.m_v -= direction * outward;
                    }
                }
            }
        }
        CollideWithCapsules(cloth, body, count);
        Matrix4x4 toLocal = cloth.transform()->worldToLocalMatrix();
        cloth.currentWorld.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            Vector3 world = FromBullet(body.m_nodes[i].m_x);
            cloth.currentWorld[static_cast<std::size_t>(i)] = world;
            cloth.current[static_cast<std::size_t>(i)] = toLocal.MultiplyPoint(world);
        }
        ++cloth.shapeVersion;
    }
}

// Pushes free nodes out of the cloth's capsules, one capsule after another, and changes their
// velocities to match. Nodes are tested as points where they stand after the step, not along the
// path they took.
void ClothSimulation::CollideWithCapsules(Cloth& cloth, btSoftBody& body, int count) {
    if (cloth.capsules.empty() || count == 0) {
        return;
    }
    // The bounds of all nodes, pins included, let a capsule that is out of reach be skipped
    // without testing each node.
    btVector3 low = body.m_nodes[0].m_x;
    btVector3 high = low;
    for (int i = 1; i < count; ++i) {
        low.setMin(body.m_nodes[i].m_x);
        high.setMax(body.m_nodes[i].m_x);
    }
    // The share of sideways speed a touching node keeps: friction 0.3 leaves 0.7, friction 1 makes
    // it move with the capsule.
    float keep = 1.0f - std::clamp(cloth.friction, 0.0f, 1.0f);
    for (const Ref<CapsuleCollider>& ref : cloth.capsules) {
        CapsuleCollider* capsule = ref.get();
        if (!capsule || !capsule->isActiveAndEnabled()) {
            continue;
        }
        Vector3 from;
        Vector3 to;
        float radius = 0.0f;
        capsule->WorldSegment(from, to, radius);
        btVector3 a = ToBullet(from);
        btVector3 b = ToBullet(to);
        btVector3 capsuleLow = a;
        btVector3 capsuleHigh = a;
        capsuleLow.setMin(b);
        capsuleHigh.setMax(b);
        btVector3 pad(radius, radius, radius);
        capsuleLow -= pad;
        capsuleHigh += pad;
        if (capsuleLow.x() > high.x() || capsuleLow.y() > high.y() || capsuleLow.z() > high.z() ||
            capsuleHigh.x() < low.x() || capsuleHigh.y() < low.y() || capsuleHigh.z() < low.z()) {
            continue;
        }
        // Stays zero for a capsule without a body in the world. Only the linear velocity is used,
        // so a spinning body does not drag the cloth round.
        btVector3 surfaceVelocity(0, 0, 0);
        if (Rigidbody* owner = capsule->attachedRigidbody();
            owner && owner->record && owner->record->inWorld) {
            surfaceVelocity = owner->record->body->getLinearVelocity();
        }
        btVector3 segment = b - a;
        float segmentLength2 = segment.length2();
        for (int i = 0; i < count; ++i) {
            btSoftBody::Node& node = body.m_nodes[i];
            if (node.m_im == 0.0f) {
                continue;
            }
            // How far along the segment the nearest point lies. From (0,0,0) to (0,2,0), a node at
            // (0.1,0.5,0) gives 1 / 4 = 0.25, so the nearest point is (0,0.5,0); with radius 0.3
            // the node moves to (0.3,0.5,0). A segment of no length is treated as a sphere at `a`.
            float t = segmentLength2 > 1e-12f
                          ? std::clamp((node.m_x - a).dot(segment) / segmentLength2, 0.0f, 1.0f)
                          : 0.0f;
            btVector3 closest = a + segment * t;
            btVector3 d = node.m_x - closest;
            float distance2 = d.length2();
            if (distance2 >= radius * radius) {
                continue;
            }
            float distance = std::sqrt(distance2);
            // A node on the axis itself has no direction out, so it is sent up.
            btVector3 normal = distance > 1e-6f ? d / distance : btVector3(0, 1, 0);
            node.m_x = closest + normal * radius;
            btVector3 relative = node.m_v - surfaceVelocity;
            float into = relative.dot(normal);
            btVector3 tangential = relative - normal * into;
            // Speed into the surface is removed, speed away from it is kept whole, and friction
            // acts only on the sideways part, all relative to the moving capsule.
            node.m_v = surfaceVelocity + tangential * keep + normal * std::max(into, 0.0f);
        }
    }
}

} // namespace engine::physics_detail
