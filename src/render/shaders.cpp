/*
 * Holds the GLSL of the renderer's programs and shrinks it at compile time. RT_GLSL_SOURCE runs
 * each text through compactInto twice, once to count and once to write, and leaves a plain C
 * string under the given name. The mesh and interface fragment shaders are each one text for
 * several programs, chosen by a define from the tables beside them. Names and locations here form
 * a contract with the C++ side: attribute locations must match the vertex layouts, and outputs of
 * a vertex shader must match the inputs of its fragment shader.
 */
#include "render/shaders.h"

#include <cstddef>

namespace rt::render::shaders {

namespace {

// A source as the graphics driver reads it: the comments and indentation kept here for its readers
// are left out at compile time, so they are not downloaded with the browser build. GLSL has no string
// literals, so every "//" starts a comment. Counted once, then written into an array of its own size.
template <std::size_t N> consteval std::size_t compactInto(const char (&glsl)[N], char* out) {
    // Counts what it keeps, and writes it too when out is given; both runs take the same path, so
    // the count fits the array exactly. For example, the line "  a = b; // why" comes out as "a =
    // b;" with its line break.
    std::size_t at = 0;
    // N includes the terminating zero, which is not part of the text; i + 1 < N stops before it.
    for (std::size_t i = 0; i + 1 < N;) {
        while (glsl[i] == ' ') ++i; // indentation
        // From here i is the first kept character, end the line break or the terminating zero, and
        // last the end of what is kept.
        std::size_t end = i;
        while (end + 1 < N && glsl[end] != '\n') ++end;
        std::size_t last = end;
        for (std::size_t k = i; k + 1 < end; ++k)
            if (glsl[k] == '/' && glsl[k + 1] == '/') {
                // The cut falls at the first "//"; the loop after it then drops the spaces left in
                // front of the comment.
                last = k;
                break;
            }
        while (last > i && glsl[last - 1] == ' ') --last;
        for (std::size_t k = i; k < last; ++k, ++at)
            if (out) out[at] = glsl[k];
        // Line breaks between kept lines must survive, because #if, #else and #define each need a
        // line of their own.
        if (last > i && end + 1 < N) { // blank and comment-only lines go
            if (out) out[at] = '\n';
            ++at;
        }
        // Steps over the line break, or past the terminating zero, which ends the loop.
        i = end + 1;
    }
    return at;
}

// The array starts out all zeros and is one longer than the text, so the last character is the
// string's terminator.
template <std::size_t M> struct Source { char text[M]{}; };

template <std::size_t M, std::size_t N> consteval Source<M> compact(const char (&glsl)[N]) {
    // A constant expression needs a value it can return, so the text travels inside a struct; the
    // macro keeps that struct at namespace scope, where a pointer into it stays valid.
    Source<M> out;
    compactInto(glsl, out.text);
    return out;
}

// Defines the source NAME from the GLSL text that follows.
#define RT_GLSL_SOURCE(name, ...)                                                                            \
    constexpr auto name##Source = compact<compactInto(__VA_ARGS__, nullptr) + 1>(__VA_ARGS__);               \
    const char* const name = name##Source.text

} // namespace

// GLSL ES wants #version on the very first line, so this comes before each raw text, and any
// define has to be inserted after that line.
#define RT_GLSL_HEADER "#version 300 es\nprecision highp float;\n"

// Fog and sky share their colours, so distant things melt into the horizon. Given the squared distance
// from the eye, which a shader often has at hand already.
#define RT_GLSL_FOG                                                                                          \
    "uniform vec3 uEye;\n"                                                                                   \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform float uFogDensity;\n"                                                                           \
    "vec3 fogged(vec3 color, float eyeDistanceSquared) {\n"                                                  \
    "  return mix(color, uFogColor, 1.0 - exp(-eyeDistanceSquared * uFogDensity * uFogDensity));\n"          \
    "}\n"

// Places one instance of a mesh and lights its corners. The model matrix arrives as four columns.
// The normal is multiplied by the inverse scale twice because the model matrix then applies the
// scale once, leaving one inverse: with scale (2, 1, 1), normal (1, 1, 0) becomes (0.25, 1, 0) and
// then (0.5, 1, 0), which is square to the stretched face. The ambient light runs from the
// ground's colour at n.y = -1 to the sky's at 1, half of each on a wall.
RT_GLSL_SOURCE(kMeshVertex, RT_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec3 iInverseScale;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection; // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLit;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec3 n = normalize(mat3(model) * (aNormal * iInverseScale * iInverseScale));
  vNormal = n;
  vColor = iColor;
  // The colour under the sun's and the sky's light, which is the same all over a flat face and changes
  // slowly over a curved one: worked out at the corners, so a pixel only adds its highlight.
  float diffuse = max(dot(n, uLightDirection), 0.0);
  vLit = iColor.rgb * (mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + diffuse * uLightColor);
  gl_Position = uViewProjection * world;
}
)");

// Colours a mesh pixel and fogs it; d2 serves both the fog and the unit vector to the eye. Water
// ripples by world position, so neighbouring pieces run on without a seam, and it must work out
// its light again because vLit belongs to the unrippled normal. With alpha 0.8 it shows 0.6 seen
// face on and 0.95 at a grazing angle. For the other lit surfaces the Newton step takes a squared
// length of 0.9 times 1.05, giving a length of about 0.996. Only water reads uTime, so elsewhere
// its location may be -1, which GL ignores.
RT_GLSL_SOURCE(kMeshFragment, RT_GLSL_HEADER RT_GLSL_FOG R"(
// SHADING picks the program: 0 lit, 1 water, 2 unlit.
uniform vec3 uLightDirection; // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uTime;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLit;
out vec4 outColor;
void main() {
  vec3 v = uEye - vWorld;
  float d2 = dot(v, v);
  float alpha = vColor.a;
#if SHADING == 2
  outColor = vec4(fogged(vColor.rgb, d2), alpha);
#else
  vec3 toEye = v * inversesqrt(d2);
#if SHADING == 1
  vec3 base = vColor.rgb;
  vec2 p = vWorld.xz;
  float t = uTime;
  vec3 ripple = vec3(0.07 * sin(p.x * 1.3 + t * 1.7) + 0.04 * sin(p.y * 2.3 - t * 1.1), 0.0,
                     0.07 * cos(p.y * 1.1 + t * 1.4) + 0.04 * cos(p.x * 1.9 + t * 0.9));
  vec3 n = normalize(vNormal + ripple);
  float facing = clamp(dot(n, toEye), 0.0, 1.0);
  alpha = mix(0.95, alpha * 0.75, facing);
  base = mix(base * 1.25, base, facing);
  float gloss = 0.7;
  float diffuse = max(dot(n, uLightDirection), 0.0);
  vec3 lit = base * (mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + diffuse * uLightColor);
#else
  // Unit normals fall a little short between a curved mesh's corners: one step of Newton's method
  // brings them back.
  vec3 n = vNormal * (1.5 - 0.5 * dot(vNormal, vNormal));
  float gloss = 0.1;
  vec3 lit = vLit;
#endif
  vec3 h = normalize(toEye + uLightDirection);
  // The highlight's powers by squaring: 20 for most surfaces, 80 for water.
  float s = max(dot(n, h), 0.0);
  float s2 = s * s, s4 = s2 * s2, s16 = s4 * s4 * s4 * s4, s20 = s16 * s4;
#if SHADING == 1
  float s40 = s20 * s20;
  float specular = s40 * s40 * gloss;
#else
  float specular = s20 * gloss;
#endif
  outColor = vec4(fogged(lit + specular * uLightColor, d2), alpha);
#endif
}
)");

// Indexed by shading: entry i must define i, as tested in kMeshFragment. Should kShadings grow, an
// entry not added here would be a null pointer.
const char* const kMeshShadingDefines[kShadings] = {"#define SHADING 0\n", "#define SHADING 1\n",
                                                    "#define SHADING 2\n"};

// Needs no vertex attributes, but the draw must ask for columns * rows * 6 vertices. With 4
// columns, vertex 7 is corner 1 of cell 1, so it lands on column 2, row 0, which is x = 0 on the
// screen. The sky reaches the full ground colour at up = -0.25, and pow is kept to up >= 0, where
// it is defined. Depth comes out as 1.0, so against a buffer cleared to 1 only a depth test that
// accepts equal values lets it through.
RT_GLSL_SOURCE(kSkyVertex, RT_GLSL_HEADER R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform ivec2 uGrid; // columns, rows
out vec3 vColor;
void main() {
  // A grid over the screen on the far plane, two triangles a cell. The gradient is worked out at the
  // grid's corners from the view ray there, so a pixel only blends its corners' colours.
  int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
  ivec2 at = ivec2(cell % uGrid.x, cell / uGrid.x);
  at += corner == 1 || corner == 4 || corner == 5 ? ivec2(1, 0) : ivec2(0, 0);
  at += corner == 2 || corner == 3 || corner == 5 ? ivec2(0, 1) : ivec2(0, 0);
  vec2 p = vec2(at) / vec2(uGrid) * 2.0 - 1.0;
  vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
  float up = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w).y;
  vColor = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.6)) : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
  gl_Position = vec4(p, 1.0, 1.0);
}
)");

RT_GLSL_SOURCE(kSkyFragment, RT_GLSL_HEADER R"(
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)");

// Vertices 0, 1 and 2 get vUv (0, 0), (2, 0) and (0, 2), so positions (-1, -1), (3, -1) and (-1,
// 3). What sticks out is clipped, and vUv runs from 0 to 1 over the viewport.
RT_GLSL_SOURCE(kStretchVertex, RT_GLSL_HEADER R"(
out vec2 vUv;
void main() {
  // One triangle that covers the viewport.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)");

// Alpha is written as 1, so whatever blending left in the picture's alpha does not reach the
// surface.
RT_GLSL_SOURCE(kStretchFragment, RT_GLSL_HEADER R"(
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 outColor;
void main() { outColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)");

// Lays a square flat in the xz plane at the centre's height: corner (1, -1) with radius 0.45 moves
// by (0.45, 0, -0.45).
RT_GLSL_SOURCE(kBlobVertex, RT_GLSL_HEADER R"(
layout(location = 0) in vec2 aCorner; // -1..1
layout(location = 1) in vec4 iBlob;   // centre xyz, radius
layout(location = 2) in float iAlpha;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vAlpha;
void main() {
  vCorner = aCorner;
  vAlpha = iAlpha;
  vec3 world = iBlob.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iBlob.w;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)");

// Cuts a soft disc out of the square: full strength up to 0.35 of the radius, half at 0.675,
// nothing from 1 on, so the square's corners at 1.41 stay clear.
RT_GLSL_SOURCE(kBlobFragment, RT_GLSL_HEADER R"(
in vec2 vCorner;
in float vAlpha;
out vec4 outColor;
void main() {
  float r = length(vCorner);
  float a = vAlpha * (1.0 - smoothstep(0.35, 1.0, r));
  outColor = vec4(0.0, 0.0, 0.05, a);
}
)");

// Positions are already in world space, as addRibbon makes them, so there is no model matrix.
RT_GLSL_SOURCE(kFlatVertex, RT_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)");

// Unlit but fogged like the meshes. Only the squared length of v is used, so its direction does
// not matter.
RT_GLSL_SOURCE(kFlatFragment, RT_GLSL_HEADER RT_GLSL_FOG R"(
in vec3 vWorld;
in vec4 vColor;
out vec4 outColor;
void main() {
  vec3 v = vWorld - uEye;
  outColor = vec4(fogged(vColor.rgb, dot(v, v)), vColor.a);
}
)");

// vShape is flat and so comes from a single vertex of each triangle: all vertices of a shape must
// carry the same aShape. vLocal is interpolated and tells the pixel its place within the shape.
RT_GLSL_SOURCE(kUiVertex, RT_GLSL_HEADER R"(
layout(location = 0) in vec2 aPosition; // reference pixels
layout(location = 1) in vec2 aLocal;    // position inside the shape, pixels from its centre
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;    // kind, half width, half height, corner radius
layout(location = 4) in vec2 aUv;
uniform mat4 uProjection;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
out vec2 vUv;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  vUv = aUv;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)");

// Shapes are drawn from signed distances, negative inside, and the edge fades over aa on either
// side of zero. For a box of half size (50, 20) and radius 8, the point (50, 0) gives q = (8, -12)
// and a distance of 8 - 8 = 0, right on the edge. Icons work in units of m; their distance is
// multiplied back by m, or aa divided by it, so the edge stays equally sharp at any size. In text,
// fwidth fits the edge to the glyph's scale, and the added 0.001 keeps the two smoothstep limits
// apart.
RT_GLSL_SOURCE(kUiFragment, RT_GLSL_HEADER R"(
// UI_PART picks the program: 0 boxes and discs, 1 text, 2 sprite pictures, 3 drawn icons.
uniform sampler2D uGlyphs;
uniform sampler2D uPictures;
uniform float uPixel; // reference pixels per surface pixel, for edge smoothing
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
in vec2 vUv;
out vec4 outColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float circle(vec2 p, float r) { return length(p) - r; }
void main() {
#if UI_PART == 1
  // Text: the atlas holds distances to the glyph's outline, 0.5 on it.
  float s = texture(uGlyphs, vUv).r;
  float w = fwidth(s) * 0.7 + 0.001;
  outColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, s));
#elif UI_PART == 2
  // A sprite picture the renderer drew into its atlas.
  outColor = texture(uPictures, vUv) * vColor;
#else
  int kind = int(vShape.x + 0.5);
  vec2 halfSize = vShape.yz;
  float aa = max(uPixel, 0.75);
  vec2 p = vLocal;
  float m = min(halfSize.x, halfSize.y);
  float d;
#if UI_PART == 0
  // A disc is a square box rounded all the way.
  bool disc = kind == 7;
  d = roundedBox(p, disc ? vec2(m) : halfSize, disc ? m : min(vShape.w, m));
#else
  if (kind == 2) {
    // Coin: a disc with an inner ring.
    float outer = circle(p, m);
    float ring = abs(circle(p, m * 0.68)) - m * 0.07;
    float a = 1.0 - smoothstep(-aa, aa, outer);
    float r = 1.0 - smoothstep(-aa, aa, ring);
    outColor = vec4(mix(vColor.rgb, vColor.rgb * 0.7, r), vColor.a * a);
    return;
  } else if (kind == 3) {
    // Heart: two discs over a square turned on its corner.
    vec2 q = p / m;
    float lobes = circle(vec2(abs(q.x), q.y) - vec2(0.45, 0.3), 0.5);
    vec2 c = q - vec2(0.0, -0.2);
    vec2 r = vec2(c.x + c.y, c.y - c.x) * 0.7071;
    float point = roundedBox(r, vec2(0.6), 0.0);
    d = min(lobes, point) * m;
  } else if (kind == 4) {
    // Key: a ring for the bow and a bar with a tooth.
    vec2 q = p / m;
    float bow = abs(circle(q - vec2(-0.55, 0.0), 0.38)) - 0.12;
    float bar = roundedBox(q - vec2(0.3, 0.0), vec2(0.55, 0.09), 0.05);
    float tooth = roundedBox(q - vec2(0.7, -0.2), vec2(0.09, 0.18), 0.03);
    d = min(bow, min(bar, tooth)) * m;
  } else if (kind == 5) {
    // Chest: a box with a lid line and a lock.
    vec2 q = p / m;
    float body = roundedBox(q, vec2(0.95, 0.7), 0.12);
    float seam = abs(q.y - 0.15) - 0.05;
    float lock = roundedBox(q - vec2(0.0, 0.05), vec2(0.13, 0.18), 0.04);
    float a = 1.0 - smoothstep(-aa / m, aa / m, body);
    float line = 1.0 - smoothstep(-aa / m, aa / m, min(seam, lock));
    outColor = vec4(mix(vColor.rgb, vColor.rgb * 0.55, line), vColor.a * a);
    return;
  } else {
    // Ball: a disc with a shine.
    float disc = circle(p, m);
    float shine = circle(p - vec2(-0.3, 0.3) * m, m * 0.22);
    float a = 1.0 - smoothstep(-aa, aa, disc);
    float s = 1.0 - smoothstep(-aa, aa, shine);
    outColor = vec4(mix(vColor.rgb, vec3(1.0), s * 0.6), vColor.a * a);
    return;
  }
#endif
  float a = 1.0 - smoothstep(-aa, aa, d);
  outColor = vec4(vColor.rgb, vColor.a * a);
#endif
}
)");

// Indexed by interface part, and each number must agree with the UI_PART tests in kUiFragment. The
// line break ends the directive before the next source line.
const char* const kUiPartDefines[kUiParts] = {"#define UI_PART 0\n", "#define UI_PART 1\n",
                                              "#define UI_PART 2\n", "#define UI_PART 3\n"};

} // namespace rt::render::shaders
