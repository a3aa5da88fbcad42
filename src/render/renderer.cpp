/*
 * Draws a world with OpenGL in a fixed order: changed sprite pictures first, then the 3D scene,
 * straight to the host's framebuffer or through a smaller offscreen one, then the interface on
 * top. Programs, meshes and vertex arrays are made once, while the scene and interface are
 * gathered afresh for each drawing. Mesh uniforms are set lazily: aiming at a camera raises a
 * counter, and a program whose own count is behind takes the new values when it is next used. The
 * gathered scene and the sorting lists are members shared by the passes, so the passes rely on
 * running in order.
 */
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/log.h"
#include "render/gl_program.h"
#include "render/scene_collect.h"
#include "render/shaders.h"

namespace rt::render {
namespace {

// The light comes from above, behind the player's shoulder; the sky colours double as the fog.
constexpr Vec3 kToLight{-0.35f, 0.85f, 0.4f};
constexpr Color kLight{0.78f, 0.75f, 0.7f, 1};
constexpr Color kSkyAmbient{0.5f, 0.55f, 0.65f, 1};
constexpr Color kGroundAmbient{0.32f, 0.28f, 0.25f, 1};
constexpr Color kZenith{0.32f, 0.58f, 0.95f, 1};
// Also the fog colour of the mesh and flat programs and the fill of a frame without a camera, so
// all of these change together.
constexpr Color kHorizon{0.78f, 0.88f, 0.98f, 1};
constexpr Color kGround{0.55f, 0.65f, 0.72f, 1};
// At 24 floats an instance takes 96 bytes, read as six attributes of four floats. The packing in
// drawInstances, pointInstanceAttributes and the mesh shader's inputs have to agree on this
// layout.
constexpr int kInstanceFloats = 24; // model (16), colour (4), inverse scale (3) and a spare float

// A name the program does not use gives -1, which the glUniform calls ignore, so a shading that
// has no need of some uniform wants no special case.
GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }
void setVec3(GLint at, Vec3 v) { glUniform3f(at, v.x, v.y, v.z); }
// Alpha is dropped: these uniforms take three floats.
void setColor(GLint at, Color c) { glUniform3f(at, c.r, c.g, c.b); }

// Aims attributes 2 to 7 of the bound vertex array at the buffer now bound to GL_ARRAY_BUFFER,
// from the given instance on. Instance 3 starts at byte 288, and its colour, the attribute at i =
// 4, at byte 352.
void pointInstanceAttributes(size_t firstInstance) {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const size_t base = firstInstance * stride;
    for (int i = 0; i < 6; ++i) {
        GLuint loc = static_cast<GLuint>(2 + i);
        glVertexAttribPointer(
            loc, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + static_cast<size_t>(i) * 4 * sizeof(float)));
    }
}

} // namespace

// Needs a current context. The programs, whose building can fail, come before the meshes and
// vertex arrays; destroy can run on the half-made renderer because GL ignores the name 0 when
// deleting those.
bool Renderer::create() {
    std::string why;
    struct Source {
        GLuint* program;
        const char *vs, *fs, *name;
    };
    meshPrograms_ = {};
    for (int k = 0; k < kShadings; ++k) {
        MeshProgram& p = meshPrograms_[static_cast<size_t>(k)];
        // Each Shading value is a build of the same mesh source with its own defines, stored at
        // the enum's index, where useMeshProgram looks it up.
        p.id =
            buildProgram(shaders::kMeshVertex, shaders::kMeshFragment, why, shaders::kMeshShadingDefines[k]);
        if (!p.id) {
            logError("renderer: the mesh program does not build: " + why);
            destroy();
            return false;
        }
    }
    const Source sources[] = {
        {&skyProgram_, shaders::kSkyVertex, shaders::kSkyFragment, "sky"},
        {&blobProgram_, shaders::kBlobVertex, shaders::kBlobFragment, "shadow"},
        {&flatProgram_, shaders::kFlatVertex, shaders::kFlatFragment, "line"},
    };
    for (const Source& s : sources) {
        *s.program = buildProgram(s.vs, s.fs, why);
        if (!*s.program) {
            logError(std::string("renderer: the ") + s.name + " program does not build: " + why);
            destroy();
            return false;
        }
    }

    if (!sceneTarget_.create(why)) {
        logError("renderer: the stretching program does not build: " + why);
        destroy();
        return false;
    }
    if (!interface_.create(why)) {
        logError("renderer: the interface program does not build: " + why);
        destroy();
        return false;
    }

    findUniforms();
    // These come before the meshes because each mesh's vertex array is pointed at the opaque
    // instance buffer below, which must have a name by then.
    for (KeptBuffer* b : {&opaqueInstances_, &transparentInstances_, &pictureInstances_}) b->create();
    for (int k = 0; k < kMeshKinds; ++k) {
        MeshData data = makeMesh(static_cast<MeshKind>(k));
        GpuMesh& g = meshes_[static_cast<size_t>(k)];
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &g.indices);
        // The index buffer's binding is recorded in the bound vertex array, so the vertex array
        // has to be bound first.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(data.indices.size());
        // The farthest vertex from the shape's origin, about 0.87 for the cube and 1 for the
        // capsule. drawInstances scales it to the world to decide whether an instance can be seen.
        for (const MeshVertex& v : data.vertices) g.reach = std::max(g.reach, v.position.length());
        // An attribute pointer remembers the buffer bound when it is set, so rebinding here leaves
        // attributes 0 and 1 on the mesh's own vertices. The divisor of 1 below makes the others
        // advance once per instance instead of once per vertex.
        glBindBuffer(GL_ARRAY_BUFFER, opaqueInstances_.id());
        for (GLuint loc = 2; loc < 8; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        pointInstanceAttributes(0);
    }

    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &blobVao_);
    glBindVertexArray(blobVao_);
    // Two triangles covering the square from -1 to 1, drawn once for every shadow.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &blobCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, blobCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    blobs_.create();
    glBindBuffer(GL_ARRAY_BUFFER, blobs_.id());
    glEnableVertexAttribArray(1);
    // Four floats are read from the start of position on, and alpha at its own offset, both once
    // per shadow; the layout of BlobShadow has to match.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BlobShadow),
                          reinterpret_cast<const void*>(offsetof(BlobShadow, position)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadow),
                          reinterpret_cast<const void*>(offsetof(BlobShadow, alpha)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &ribbonVao_);
    glBindVertexArray(ribbonVao_);
    ribbons_.create();
    glBindBuffer(GL_ARRAY_BUFFER, ribbons_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          reinterpret_cast<const void*>(offsetof(RibbonVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          reinterpret_cast<const void*>(offsetof(RibbonVertex, color)));
    glBindVertexArray(0);
    // Set last: until then draw does no more than clear the surface.
    ready_ = true;
    return true;
}

void Renderer::destroy() {
    for (const MeshProgram& p : meshPrograms_)
        if (p.id) glDeleteProgram(p.id);
    for (GLuint* p : {&skyProgram_, &blobProgram_, &flatProgram_})
        if (*p) glDeleteProgram(*p);
    for (GpuMesh& g : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vertices);
        glDeleteBuffers(1, &g.indices);
    }
    const GLuint vaos[] = {emptyVao_, blobVao_, ribbonVao_};
    glDeleteVertexArrays(3, vaos);
    glDeleteBuffers(1, &blobCorners_);
    for (KeptBuffer* b : {&opaqueInstances_, &transparentInstances_, &pictureInstances_, &blobs_, &ribbons_})
        b->destroy();
    interface_.destroy();
    pictures_.destroy();
    // Zeroes the names deleted above, so calling destroy again cannot delete a name GL has since
    // handed out anew.
    forget();
}

// Drops the names without deleting the objects, for a context that is already gone. Afterwards
// draw only clears until create has run again.
void Renderer::forget() {
    meshPrograms_ = {};
    skyProgram_ = blobProgram_ = flatProgram_ = 0;
    meshes_ = {};
    emptyVao_ = blobVao_ = blobCorners_ = ribbonVao_ = 0;
    for (KeptBuffer* b : {&opaqueInstances_, &transparentInstances_, &pictureInstances_, &blobs_, &ribbons_})
        b->forget();
    interface_.forget();
    pictures_.forget();
    ready_ = false;
}

void Renderer::findUniforms() {
    // These three uniforms are common to the mesh and flat programs, which lets setSceneUniforms
    // serve both.
    auto scene = [](GLuint program) {
        return SceneUniforms{uniform(program, "uViewProjection"), uniform(program, "uEye"),
                             uniform(program, "uFogDensity")};
    };
    flatAt_ = scene(flatProgram_);
    skyInverseAt_ = uniform(skyProgram_, "uInverseViewProjection");
    blobViewProjectionAt_ = uniform(blobProgram_, "uViewProjection");

    // The light, the ambient and the sky's colours never change: a program keeps them once set.
    for (MeshProgram& p : meshPrograms_) {
        p.at = scene(p.id);
        p.time = uniform(p.id, "uTime");
        // glUniform writes to the program in use, so each program is made current before its
        // constants are set.
        glUseProgram(p.id);
        setColor(uniform(p.id, "uFogColor"), kHorizon);
        // kToLight is slightly longer than 1, about 1.0025, so it is normalized on the way in.
        setVec3(uniform(p.id, "uLightDirection"), kToLight.normalized());
        setColor(uniform(p.id, "uLightColor"), kLight);
        setColor(uniform(p.id, "uSkyAmbient"), kSkyAmbient);
        setColor(uniform(p.id, "uGroundAmbient"), kGroundAmbient);
    }
    glUseProgram(flatProgram_);
    setColor(uniform(flatProgram_, "uFogColor"), kHorizon);
    glUseProgram(skyProgram_);
    setColor(uniform(skyProgram_, "uZenith"), kZenith);
    setColor(uniform(skyProgram_, "uHorizon"), kHorizon);
    setColor(uniform(skyProgram_, "uGround"), kGround);
    glUniform2i(uniform(skyProgram_, "uGrid"), shaders::kSkyColumns, shaders::kSkyRows);
    glUseProgram(0);
}

// Takes the eye and fog from scene_.camera, which must already be the camera the matrix was made
// from. The program is left in use, and callers go on to set uniforms or draw with it.
void Renderer::setSceneUniforms(GLuint program, const SceneUniforms& at, const Mat4& viewProjection) {
    glUseProgram(program);
    glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, viewProjection.m);
    setVec3(at.eye, scene_.camera.position);
    glUniform1f(at.fogDensity, scene_.camera.fogDensity);
}

// Call this after scene_.camera changes and before drawInstances. The matrix and the view volume
// are worked out once, and raising aims_ makes the uniforms of every mesh program stale. Two
// pictures and the scene in one frame raise it three times, so each is drawn with its own camera.
void Renderer::aimMeshes() {
    meshViewProjection_ = scene_.camera.projection * scene_.camera.view;
    seen_ = viewVolumeOf(meshViewProjection_);
    ++aims_;
}

// A program not yet used for the camera takes its uniforms now, so a frame sets only those it draws with.
void Renderer::useMeshProgram(Shading shading) {
    MeshProgram& p = meshPrograms_[static_cast<size_t>(shading)];
    if (p.aimedAt == aims_) {
        glUseProgram(p.id);
        return;
    }
    setSceneUniforms(p.id, p.at, meshViewProjection_);
    // Time is sent only along with a new camera, which is enough because time_ does not change
    // during a draw.
    glUniform1f(p.time, static_cast<float>(time_));
    p.aimedAt = aims_;
}

void Renderer::draw(const World& world, int width, int height, double time, const PointerState& pointer) {
    // Set before the pictures are prepared, as their mesh programs read it too.
    time_ = time;
    // The pictures change the viewport and the clear colour, so they come before the lines that
    // set both for the surface.
    if (ready_) preparePictures(world);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Checked after the clear, so a renderer that is not ready still leaves a black surface and
    // not an old picture.
    if (!ready_ || width <= 0 || height <= 0) return;

    collectScene(world, world.screen().aspect(), time, scene_, poses_);
    if (scene_.camera.found) {
        // Past a density the eye can tell, the 3D view is drawn offscreen at fewer pixels and stretched.
        const float scale = sceneScale(pixelRatio_);
        GLint host = 0;
        // The host's framebuffer need not be 0, so its name is read before the offscreen target
        // takes its place, and bound again before the result is stretched into it.
        if (scale < 1) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &host);
        const bool offscreen =
            scale < 1 && sceneTarget_.begin(
                             std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))),
                             std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale))));
        // The clear at the top reached only the host's framebuffer; the offscreen one still holds
        // the colours and depths of an earlier frame.
        if (offscreen) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawScene();
        if (offscreen) {
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(host));
            glViewport(0, 0, width, height);
            sceneTarget_.present();
        }
    } else {
        glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    collectUi(world, pointer, ui_);
    // The picture is of the world's screen; drawn on a surface of another shape (a picture made at a
    // size of its own) it is stretched to it.
    Rect canvas = world.screen().canvas();
    // The scale is surface pixels to a canvas unit, taken from the height: a canvas 960 high on a
    // surface of 1920 gives 2.
    interface_.draw(ui_, canvas, static_cast<float>(height) / canvas.height, pictures_.texture());
    glBindVertexArray(0);
}

// The 3D passes into the bound framebuffer and viewport, its depth cleared.
void Renderer::drawScene() {
    // Aimed anew even when the pictures were just drawn, since collectScene has replaced their
    // camera.
    aimMeshes();
    const Mat4& viewProjection = meshViewProjection_;
    useSolidState();
    drawInstances(scene_.opaque, opaqueInstances_, false);
    // The sky only where the opaque world left the far plane showing, under what is see-through.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    drawSky(viewProjection);
    glEnable(GL_CULL_FACE);
    // From here on depth is tested but not written, so shadows, see-through instances and ribbons
    // are hidden by the opaque world but not by one another. Among themselves the order of drawing
    // decides what lies on top.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawShadows(viewProjection);
    drawInstances(scene_.transparent, transparentInstances_, true);
    glDisable(GL_CULL_FACE);
    if (!scene_.ribbons.empty()) {
        setSceneUniforms(flatProgram_, flatAt_, viewProjection);
        drawRibbons();
    }
    // glClear leaves the depth buffer alone while the mask is off, so the next frame's clear
    // depends on this line.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::preparePictures(const World& world) {
    // The lambda captures nothing, so that it converts to the plain function pointer prepare
    // takes; the renderer travels through the context argument instead.
    auto draw = [](void* context, const std::vector<MeshInstance>& list, const CameraView& camera) {
        Renderer& self = *static_cast<Renderer*>(context);
        self.scene_.camera = camera; // the frame's own camera is gathered after this
        self.aimMeshes();
        self.drawInstances(list, self.pictureInstances_, false);
    };
    pictures_.prepare(world.findObjectOfType<SpriteSheet>(), draw, this);
}

void Renderer::drawSky(const Mat4& viewProjection) {
    glUseProgram(skyProgram_);
    glUniformMatrix4fv(skyInverseAt_, 1, GL_FALSE, viewProjection.inverse().m);
    // No vertex data is bound: the shader has to place the vertices by their number, but the core
    // profile still wants a vertex array to be bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, shaders::kSkyVertices);
}

void Renderer::drawInstances(const std::vector<MeshInstance>& list, KeptBuffer& buffer, bool sortedByDepth) {
    if (list.empty()) return;
    // Opaque instances are grouped by program and shape for one draw each, near to far inside a group;
    // see-through ones keep their far-to-near order and are drawn in runs of the same program and shape.
    // What lies wholly outside the view is left out: its triangles would all be clipped away.
    sorted_.clear();
    for (const MeshInstance& m : list) {
        // The fourth column of the model matrix is the instance's position. With the reach scaled
        // to the world it gives a sphere around the whole shape, so an instance that is only
        // partly in view is kept.
        const float reach = worldReach(m.model, meshes_[static_cast<size_t>(m.mesh)].reach);
        if (mayShow(seen_, {m.model.at(0, 3), m.model.at(1, 3), m.model.at(2, 3)}, reach))
            sorted_.push_back(m);
    }
    if (sorted_.empty()) return;
    if (!sortedByDepth) {
        const Vec3 eye = scene_.camera.position;
        // Near to far lets the depth test drop hidden pixels before they are shaded. The stable
        // sort keeps instances at equal distances in their gathered order, so they do not trade
        // places from frame to frame.
        std::stable_sort(sorted_.begin(), sorted_.end(), [eye](const MeshInstance& a, const MeshInstance& b) {
            if (a.shading != b.shading) return a.shading < b.shading;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            return distanceSquared(a, eye) < distanceSquared(b, eye);
        });
    }
    packed_.resize(sorted_.size() * kInstanceFloats);
    float* p = packed_.data();
    for (const MeshInstance& m : sorted_) {
        std::copy(m.model.m, m.model.m + 16, p);
        p[16] = m.color.r, p[17] = m.color.g, p[18] = m.color.b, p[19] = m.color.a;
        p[20] = m.inverseScale.x, p[21] = m.inverseScale.y, p[22] = m.inverseScale.z, p[23] = 0;
        p += kInstanceFloats;
    }
    // All runs go up in one upload. pointInstanceAttributes then uses whatever GL_ARRAY_BUFFER
    // holds, which binding a vertex array does not change, so nothing in the loop below may bind
    // another buffer there.
    buffer.upload(packed_.data(), packed_.size() * sizeof(float));

    size_t start = 0;
    // Neighbours of the same shape and shading share a draw. A see-through list of cube, cube,
    // sphere, cube takes three draws, because joining the last cube to the first two would break
    // the far-to-near order; as an opaque list it is sorted first and takes two.
    while (start < sorted_.size()) {
        const MeshInstance& first = sorted_[start];
        size_t end = start + 1;
        while (end < sorted_.size() && sorted_[end].mesh == first.mesh &&
               sorted_[end].shading == first.shading)
            ++end;
        useMeshProgram(first.shading);
        const GpuMesh& g = meshes_[static_cast<size_t>(first.mesh)];
        glBindVertexArray(g.vao);
        pointInstanceAttributes(start);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(end - start));
        start = end;
    }
}

void Renderer::drawShadows(const Mat4& viewProjection) {
    if (scene_.shadows.empty()) return;
    glUseProgram(blobProgram_);
    glUniformMatrix4fv(blobViewProjectionAt_, 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(blobVao_);
    blobs_.upload(scene_.shadows.data(), scene_.shadows.size() * sizeof(BlobShadow));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows slightly towards the camera in depth, so that they do not flicker against
    // the ground they lie on.
    glPolygonOffset(-1, -1);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(scene_.shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Culling goes back on for the see-through instances, which drawScene draws next.
    glEnable(GL_CULL_FACE);
}

// The flat program is in use, its uniforms set for the frame.
void Renderer::drawRibbons() {
    glBindVertexArray(ribbonVao_);
    ribbons_.upload(scene_.ribbons.data(), scene_.ribbons.size() * sizeof(RibbonVertex));
    // The vertices are a plain list of triangles, three to each, so the count has to be a multiple
    // of three; GL ignores a leftover one or two.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene_.ribbons.size()));
}

} // namespace rt::render
