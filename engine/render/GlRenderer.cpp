/*
 * Draws a frame with OpenGL 3.3: each camera's meshes, the interfaces tied to that camera, then
 * the interfaces tied to none. Create makes the renderer and Init builds two shader programs and
 * the shared buffers; after that Draw runs once a frame and hands its passes to DrawPass and its
 * painters to DrawBatch. Both end in the same Gpu struct, which owns the GL handles, uploads
 * textures and meshes when their version has moved on, and remembers state already set so that
 * repeated calls are skipped. View and light values carry version numbers too, so a program
 * receives them when it is next used. With multisampling the frame goes to an offscreen buffer,
 * which must be resolved into the window before it is read back or presented.
 */
#include "engine/render/Renderer.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"
#include "engine/render/Window.h"
#include "engine/render/internal/GpuContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// Kept to what GLSL ES 3.00 also has, so the same bodies build for phones with "#version 300 es".
constexpr const char* VERTEX_SHADER = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Most of a frame is drawn unlit (the interface, text, the backdrop, shadows, particles), so it has a
// shader of its own that only samples and tints.
constexpr const char* UNLIT_FRAGMENT_SHADER = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor * uColor;
}
)";

// Lights a surface in two tones. The band is 0 up to a facing of -0.15 and 1 from 0.45, so a
// facing of 0.15 lies halfway and mixes shade and light equally. Back faces get a flipped normal,
// which lights both sides of a double-sided surface. An emission of 1 gives the plain tinted
// texture, without light, highlight or rim.
constexpr const char* LIT_FRAGMENT_SHADER = R"(
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uShade;
uniform vec4 uRimLight;
uniform float uRim;
uniform float uEmission;
uniform vec3 uEye;
uniform float uOrthographic;
uniform vec3 uViewDirection;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor * uColor;
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 toEye = mix(normalize(uEye - vWorld), -uViewDirection, uOrthographic);
    float facing = dot(n, uToLight);
    // A soft cartoon band between the lit and the shaded side.
    float band = smoothstep(-0.15, 0.45, facing);
    vec3 lighting = mix(uShade, uLightColor, band);
    float highlight = smoothstep(0.90, 0.97, max(dot(n, normalize(uToLight + toEye)), 0.0)) * 0.18;
    // The rim fades as the surface turns to the eye: (1 - n.e)^2.5.
    float edge = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
    float rim = edge * edge * sqrt(edge) * uRimLight.a * uRim * (0.35 + 0.65 * band);
    vec3 colour = base.rgb * lighting + uLightColor * highlight + uRimLight.rgb * rim;
    fragColor = vec4(mix(colour, base.rgb, uEmission), base.a);
}
)";

// A linked pair of shaders and where its uniforms are; -1 for those it does not have.
struct ShaderProgram {
    // 0 until Link succeeds. GL ignores the deletion of program 0, so a renderer that failed
    // halfway can still be torn down.
    GLuint id = 0;
    // GL silently ignores a uniform set at location -1, so shared code may set a value that one of
    // the programs lacks.
    GLint uModel = -1, uViewProjection = -1, uNormalMatrix = -1, uUvTransform = -1, uTexture = -1,
          uColor = -1, uToLight = -1, uLightColor = -1, uShade = -1, uRimLight = -1, uRim = -1,
          uEmission = -1, uEye = -1, uOrthographic = -1, uViewDirection = -1;
    // Which of the shared view and light values it holds.
    std::uint64_t viewProjectionVersion = 0;
    // Both versions start at 0 while the counters in Gpu start at 1, so the first Use finds a
    // difference and uploads.
    std::uint64_t lightingVersion = 0;
};

// The vertex of interface quads: a flat position, texture coordinates and a colour. Init describes
// this layout to GL by offset, so a change here needs the matching change there.
struct UiGpuVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

// Compiles one shader after putting the version line in front, since the bodies above carry none
// and GLSL wants it first. A failure is logged and gives 0, with nothing left to free.
GLuint Compile(GLenum kind, const char* body) {
    std::string source = std::string("#version 330 core\n") + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char logText[2048] = {};
        glGetShaderInfoLog(shader, sizeof logText, nullptr, logText);
        Log::Error(std::string("shader does not compile: ") + logText);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from the shared vertex shader and the given fragment shader. The program struct
// is filled in only after linking succeeds; on failure it stays as it was and the GL objects made
// here are deleted.
bool Link(ShaderProgram& program, const char* fragmentBody) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentBody);
    // Either of the two may have compiled. Deleting shader 0 does nothing, so both can be handed
    // over without a test.
    if (!vertex || !fragment) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char logText[2048] = {};
        glGetProgramInfoLog(id, sizeof logText, nullptr, logText);
        Log::Error(std::string("shaders do not link: ") + logText);
        glDeleteProgram(id);
        return false;
    }
    program.id = id;
    auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    program.uModel = at("uModel");
    program.uViewProjection = at("uViewProjection");
    program.uNormalMatrix = at("uNormalMatrix");
    program.uUvTransform = at("uUvTransform");
    program.uTexture = at("uTexture");
    program.uColor = at("uColor");
    program.uToLight = at("uToLight");
    program.uLightColor = at("uLightColor");
    program.uShade = at("uShade");
    program.uRimLight = at("uRimLight");
    program.uRim = at("uRim");
    program.uEmission = at("uEmission");
    program.uEye = at("uEye");
    program.uOrthographic = at("uOrthographic");
    program.uViewDirection = at("uViewDirection");
    // glUniform calls write to the current program, so it must be in use first. The sampler keeps
    // reading unit 0 from then on, the unit Init makes active.
    glUseProgram(id);
    glUniform1i(program.uTexture, 0);
    return true;
}

// How a texture's texels are kept on the GPU and handed to it: an alpha texture as one channel, read as
// white of that coverage (see the swizzle in Bind).
struct GlTexels {
    // These defaults are the four-channel case, which TexelsOf returns for formats other than
    // Alpha.
    GLint inside = GL_RGBA8;
    GLenum given = GL_RGBA;
};

GlTexels TexelsOf(const Texture& texture) {
    if (texture.settings().format == TextureFormat::Alpha) {
        return {GL_R8, GL_RED};
    }
    return {};
}

// The smaller copies of a texture (see Texture::SmallerLevels), made before the first upload of one made
// ahead.
void UploadSmallerLevels(const Texture& texture, const GlTexels& texels) {
    // Level 0 is the full picture, which Bind has uploaded by now. GL samples a mipmapped texture
    // properly only when the chain has no gaps, so the levels must come in order of falling size.
    int index = 1;
    for (const Texture::Level& level : texture.SmallerLevels()) {
        glTexImage2D(GL_TEXTURE_2D, index++, texels.inside, level.width, level.height, 0, texels.given,
                     GL_UNSIGNED_BYTE, level.rgba.data());
    }
}

Matrix4x4 Transposed(const Matrix4x4& m) {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t(r, c) = m(c, r);
        }
    }
    return t;
}

// Gives the inverse transpose of the model's upper 3x3 part, column by column as
// glUniformMatrix3fv reads it. This keeps normals at right angles to a surface under uneven scale:
// with a scale of (2, 1, 1) a normal's x is multiplied by 0.5, not 2. The lengths are put right by
// the shader's normalize.
void NormalMatrix3(const Matrix4x4& model, float out[9]) {
    Matrix4x4 n = Transposed(model.Inverse());
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            out[c * 3 + r] = n(r, c);
        }
    }
}

// Maps a painter's frame to the whole viewport without perspective. Depths between -depthRange and
// depthRange survive; anything beyond is clipped.
Matrix4x4 FrameProjection(const Rect& frame, float depthRange) {
    return Matrix4x4::Orthographic(frame.xMin(), frame.xMax(), frame.yMin(), frame.yMax(), -depthRange,
                                   depthRange);
}

} // namespace

// The camera's light as the lit shader takes it.
struct Lighting {
    // Unit vector from the surface towards the light, the reverse of the way the light travels.
    Vector3 toLight;
    Color lightColour;
    Color shade;
    Color rimLight;
    Vector3 eye;
    // Chooses how the shader finds the way to the eye: when true it is the reverse of
    // viewDirection for every pixel, when false it runs from each surface point to `eye`.
    bool orthographic = false;
    Vector3 viewDirection;
};

// All GL handles of the renderer and the state it believes GL to be in. Blending, culling and
// depth writing should change through the setters here, or the remembered values go stale and a
// needed call is skipped.
struct GlRenderer::Gpu {
    // Number of the GL context, 0 until Init has passed the version check. Textures, meshes and
    // materials store the number they were uploaded or warmed under, and a different one means
    // their handles or marks do not count here.
    std::uint64_t context = 0;
    ShaderProgram lit;
    ShaderProgram unlit;
    // The program Use made current last; null makes the next Use call glUseProgram whatever was
    // bound.
    const ShaderProgram* current = nullptr;
    Matrix4x4 viewProjection;
    // Raised with each new matrix. A program whose own number differs holds an older matrix.
    std::uint64_t viewProjectionVersion = 1;
    Lighting lighting;
    std::uint64_t lightingVersion = 1;
    // Multisampling: the frame is drawn into this buffer and resolved into the window's.
    int samples = 0;
    // The multisampled framebuffer with its colour and depth storage, all 0 while there is none.
    GLuint sampledFramebuffer = 0, sampledColour = 0, sampledDepth = 0;
    int sampledWidth = 0, sampledHeight = 0;
    GLuint uiArray = 0, uiBuffers[2] = {0, 0};
    GLuint lineArray = 0, lineBuffer = 0;
    std::vector<UiGpuVertex> uiVertices;
    std::vector<MeshVertex> lineVertices;
    // Stands in for renderers that have no shared material.
    Material fallbackMaterial{"Default"};
    // Per-draw state already set, to skip repeated calls.
    const Texture* boundTexture = nullptr;
    // -1 means unknown, so the next setter call always reaches GL. Otherwise 0 is opaque, 1 alpha
    // blending and 2 additive.
    int blendState = -1;
    int cullState = -1;
    int depthWriteState = -1;
    // The area of the window that holds the picture, in pixels, read anew at the start of Draw.
    // The bars lie outside it.
    Rect frame;
    // Warming: a triangle of no size, drawn with a material's state, so that a driver that builds its
    // pipeline for each new state (a software one takes tens of milliseconds) builds it ahead.
    Mesh warmMesh;
    // The count of renderers ever made as WarmMaterials last saw it; a change puts the warming off
    // by at least a frame.
    std::uint64_t warmedMade = 0;
    bool warmDue = false;

    void SetViewProjection(const Matrix4x4& matrix);
    /// Makes the lit or the unlit program current, with the view and light it should have.
    const ShaderProgram& Use(bool litProgram);
    bool PrepareTarget(int width, int height);
    void ResolveTarget(int width, int height);
    void FreeTarget();
    void Bind(const Texture* texture);
    void SetBlend(int mode);
    void SetCull(bool cull);
    void SetDepthWrite(bool write);
    void Upload(Mesh& mesh);
    void SetLighting(const Vector3& eye, bool orthographic, const Vector3& viewDirection);
    void DrawRenderer(MeshRenderer& renderer, FrameStats& stats);
    /// Binds the material's texture and sets its blending, depth writing and culling.
    void SetMaterialState(const Material& material);
    /// Draws with the state of every material of a renderer, drawn or not, that no frame has drawn with
    /// yet. It runs once no renderer was made since the last frame, so the frames that load or fill a
    /// scene do not pay for it.
    void WarmMaterials();
    void Scissor(const Rect& clip, const Rect& painterFrame);
};

// Binds a texture, white when given null, and first brings its GPU copy up to date. The
// const_casts touch only the GPU bookkeeping kept in the texture, not its picture.
void GlRenderer::Gpu::Bind(const Texture* texture) {
    const Texture* t = texture ? texture : Texture::white().get();
    // A handle from another context means nothing in this one, so it is replaced and not deleted.
    // Version 0 marks the new texture as holding no picture yet.
    if (t->gpuContext != context || !t->gpuHandle) {
        auto* writable = const_cast<Texture*>(t);
        glGenTextures(1, &writable->gpuHandle);
        writable->gpuContext = context;
        writable->gpuVersion = 0;
    }
    glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
    boundTexture = t;
    if (t->gpuVersion != t->version()) {
        auto* writable = const_cast<Texture*>(t);
        const TextureSettings& s = t->settings();
        int width = t->width(), height = t->height();
        int rowsBegin = t->changedRowsBegin(), rowsEnd = t->changedRowsEnd();
        const GlTexels texels = TexelsOf(*t);
        // Rows follow each other without padding, so row 10 of a picture with 256 bytes a row
        // starts at byte 2560.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * t->channels();
        auto uploadChangedRows = [&] {
            if (rowsBegin < rowsEnd) {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowsBegin, width, rowsEnd - rowsBegin, texels.given,
                                GL_UNSIGNED_BYTE,
                                t->pixels().data() + static_cast<std::size_t>(rowsBegin) * rowBytes);
            }
        };
        // GL expects rows to start at multiples of 4 bytes by default. A one-channel picture 5
        // pixels wide would then be read as 8 bytes a row and come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage of the right size exists already, so part of it can be replaced. glTexSubImage2D
        // cannot change a texture's size.
        bool held = t->gpuVersion != 0 && t->gpuWidth == width && t->gpuHeight == height;
        // If the whole picture last changed at version 3 and the GPU has version 5, the marked
        // rows are enough; if the GPU has version 2, everything must go up. Mipmapped textures
        // take the full path, as their smaller levels are sent again as well.
        if (!s.mipmaps && held && t->gpuVersion >= t->wholeChangeVersion()) {
            // Only rows changed since the whole picture was last uploaded (a glyph atlas filling up).
            uploadChangedRows();
        } else if (!s.mipmaps && t->drawsOnlyMarkedRows()) {
            // Reserves storage without filling it, which spares sending a large, mostly empty
            // picture. Rows not uploaded have undefined content, so this is limited to textures
            // that draw only from their marked rows.
            glTexImage2D(GL_TEXTURE_2D, 0, texels.inside, width, height, 0, texels.given, GL_UNSIGNED_BYTE,
                         nullptr);
            uploadChangedRows();
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, texels.inside, width, height, 0, texels.given, GL_UNSIGNED_BYTE,
                         t->pixels().data());
        }
        if (s.format == TextureFormat::Alpha) {
            // Red, green and blue read as 1 and alpha reads the stored channel: a byte of 255 is
            // opaque white, 0 is transparent white. The shaders thus need no separate case for
            // one-channel textures.
            const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white);
        }
        writable->gpuWidth = width;
        writable->gpuHeight = height;
        GLint filter = s.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        // Only the minifying filter has mipmap forms; GL rejects them for magnifying, which is why
        // two values are kept.
        GLint minFilter =
            s.mipmaps ? (filter == GL_NEAREST ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : filter;
        if (s.mipmaps) {
            UploadSmallerLevels(*t, texels);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        GLint wrap = s.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Recorded once the upload is done, so later binds of the same version stop after
        // glBindTexture.
        writable->gpuVersion = t->version();
    }
}

// Sets blending by number: 0 none, 1 alpha, 2 additive. The blend function is left alone for 0, as
// it has no effect while blending is off.
void GlRenderer::Gpu::SetBlend(int mode) {
    if (mode == blendState) {
        return;
    }
    blendState = mode;
    if (mode == 0) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == 2) {
        // Adds the colour weighted by its alpha and leaves the target's alpha unchanged. A value
        // of 0.4 at alpha 0.5 over 0.3 gives 0.2 + 0.3 = 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha has factors of its own so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75. With the colour factors it would be 0.25 + 0.25 = 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void GlRenderer::Gpu::SetCull(bool cull) {
    if (int(cull) == cullState) {
        return;
    }
    cullState = cull;
    cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}

// Besides draws, the mask also governs glClear: depth is not cleared while writing is off, so the
// code here turns it on before each depth clear.
void GlRenderer::Gpu::SetDepthWrite(bool write) {
    if (int(write) == depthWriteState) {
        return;
    }
    depthWriteState = write;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

// Leaves the mesh's vertex array bound, ready for glDrawElements, and refills its buffers if the
// mesh has changed. Callers must therefore draw before they bind another vertex array.
void GlRenderer::Gpu::Upload(Mesh& mesh) {
    if (mesh.gpuContext != context || !mesh.gpuVertexArray) {
        glGenVertexArrays(1, &mesh.gpuVertexArray);
        glGenBuffers(2, mesh.gpuBuffers);
        mesh.gpuContext = context;
        mesh.gpuVersion = 0;
        // Capacities of 0 make the fill below allocate storage for the new buffers.
        mesh.gpuVertexCapacity = 0;
        mesh.gpuIndexCapacity = 0;
        glBindVertexArray(mesh.gpuVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuBuffers[0]);
        // The vertex array remembers this index buffer, and each attribute remembers the vertex
        // buffer bound when it was described. Later draws need only bind the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuBuffers[1]);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        // Attribute numbers 0 to 3 match the layout locations in VERTEX_SHADER.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    } else {
        glBindVertexArray(mesh.gpuVertexArray);
    }
    if (mesh.gpuVersion == mesh.version()) {
        return;
    }
    mesh.gpuVersion = mesh.version();
    GLenum usage = mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuBuffers[0]);
    std::size_t vertexBytes = mesh.vertices.size() * sizeof(MeshVertex);
    // A dynamic mesh keeps its storage while the data fits, so one that shrinks from 100 to 80
    // vertices is only overwritten. A mesh that is not dynamic gets new storage of its present
    // size at each change.
    if (vertexBytes > mesh.gpuVertexCapacity || !mesh.dynamic) {
        // The floor of 64 bytes keeps the storage from being zero-sized for an empty mesh.
        mesh.gpuVertexCapacity = std::max<std::size_t>(vertexBytes, 64);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.gpuVertexCapacity), nullptr, usage);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), mesh.vertices.data());
    std::size_t indexBytes = mesh.indices.size() * sizeof(std::uint32_t);
    if (indexBytes > mesh.gpuIndexCapacity || !mesh.dynamic) {
        mesh.gpuIndexCapacity = std::max<std::size_t>(indexBytes, 64);
        // The index buffer needs no bind of its own here, because the vertex array bound above
        // brings it along.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.gpuIndexCapacity), nullptr, usage);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), mesh.indices.data());
}

// Collects the light for the coming draws from the main Light and RenderSettings. Without a Light
// it falls back to white light from above. The shade is the ambient light times 0.55 at softness
// 0, 0.775 at 0.5 and 1 at softness 1.
void GlRenderer::Gpu::SetLighting(const Vector3& eye, bool orthographic, const Vector3& viewDirection) {
    Lighting l;
    l.toLight = Vector3(-0.35f, 0.8f, -0.5f).normalized();
    l.lightColour = Color::white();
    if (const Light* light = Light::main()) {
        l.toLight = -light->direction().normalized();
        l.lightColour = light->color * light->intensity;
    }
    // The shaded side: the ambient light, lifted by the shadows' softness.
    l.shade = RenderSettings::ambientLight * (0.55f + 0.45f * RenderSettings::shadowSoftness);
    // Its alpha is not opacity: the shader multiplies the rim by it as a strength.
    l.rimLight = RenderSettings::rimLight;
    l.eye = eye;
    l.orthographic = orthographic;
    l.viewDirection = viewDirection;
    lighting = l;
    // Nothing is sent to GL yet; Use does that when the lit program is next needed.
    ++lightingVersion;
}

void GlRenderer::Gpu::SetViewProjection(const Matrix4x4& matrix) {
    viewProjection = matrix;
    ++viewProjectionVersion;
}

// Uniforms belong to a program, so each program tracks for itself which matrix and light it holds.
// If the matrix changes three times while only the unlit program draws, the lit one receives just
// the last when its turn comes.
const ShaderProgram& GlRenderer::Gpu::Use(bool litProgram) {
    ShaderProgram& p = litProgram ? lit : unlit;
    if (current != &p) {
        glUseProgram(p.id);
        current = &p;
    }
    if (p.viewProjectionVersion != viewProjectionVersion) {
        glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, viewProjection.m);
        p.viewProjectionVersion = viewProjectionVersion;
    }
    // The unlit shader has no light uniforms, so its lighting version is left alone.
    if (litProgram && p.lightingVersion != lightingVersion) {
        const Lighting& l = lighting;
        glUniform3f(p.uToLight, l.toLight.x, l.toLight.y, l.toLight.z);
        glUniform3f(p.uLightColor, l.lightColour.r, l.lightColour.g, l.lightColour.b);
        glUniform3f(p.uShade, l.shade.r, l.shade.g, l.shade.b);
        glUniform4f(p.uRimLight, l.rimLight.r, l.rimLight.g, l.rimLight.b, l.rimLight.a);
        glUniform3f(p.uEye, l.eye.x, l.eye.y, l.eye.z);
        glUniform1f(p.uOrthographic, l.orthographic ? 1.0f : 0.0f);
        glUniform3f(p.uViewDirection, l.viewDirection.x, l.viewDirection.y, l.viewDirection.z);
        p.lightingVersion = lightingVersion;
    }
    return p;
}

// Binds the multisampled framebuffer for a frame of this size and returns true. False means the
// frame is drawn straight into the window and needs no resolve.
bool GlRenderer::Gpu::PrepareTarget(int width, int height) {
    if (samples <= 0) {
        return false;
    }
    if (sampledFramebuffer && sampledWidth == width && sampledHeight == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, sampledFramebuffer);
        return true;
    }
    // Reached on the first frame and when the window's size changes, as the storage has a fixed
    // size.
    FreeTarget();
    glGenFramebuffers(1, &sampledFramebuffer);
    glGenRenderbuffers(1, &sampledColour);
    glGenRenderbuffers(1, &sampledDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sampledColour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sampledDepth);
    // Colour and depth need the same number of samples, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sampledFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sampledColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sampledDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("the driver refuses " + std::to_string(samples) +
                     "x multisampling; drawing without smooth edges");
        // Dropping to 0 samples keeps later frames from trying, and warning, again. FreeTarget
        // also binds the window's framebuffer, which the frame now uses.
        FreeTarget();
        samples = 0;
        return false;
    }
    sampledWidth = width;
    sampledHeight = height;
    return true;
}

// Blends the samples of each pixel into one in the window's framebuffer and leaves that bound,
// since glReadPixels cannot read a multisampled one.
void GlRenderer::Gpu::ResolveTarget(int width, int height) {
    // The scissor test would clip the copy.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sampledFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled source must be copied without scaling, hence the same rectangle twice. Depth
    // is not needed after the frame and stays behind.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// May be called when nothing was made. The handles and size return to 0, so PrepareTarget does not
// mistake old storage for usable.
void GlRenderer::Gpu::FreeTarget() {
    if (sampledFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &sampledFramebuffer);
        glDeleteRenderbuffers(1, &sampledColour);
        glDeleteRenderbuffers(1, &sampledDepth);
    }
    sampledFramebuffer = sampledColour = sampledDepth = 0;
    sampledWidth = sampledHeight = 0;
}

// Draws one renderer under the view and light set last. It needs a renderer that has a mesh, and
// the caller sets the depth test and scissor beforehand.
void GlRenderer::Gpu::DrawRenderer(MeshRenderer& renderer, FrameStats& stats) {
    Mesh& mesh = *renderer.mesh();
    const Material& material = renderer.sharedMaterial() ? *renderer.sharedMaterial() : fallbackMaterial;
    Upload(mesh);
    bool lit = material.kind == MaterialKind::Lit;
    const ShaderProgram& p = Use(lit);
    Matrix4x4 model = renderer.drawMatrix();
    glUniformMatrix4fv(p.uModel, 1, GL_FALSE, model.m);
    // The unlit shader ignores normals, so the matrix inverse is spared for it.
    if (lit) {
        float normal[9];
        NormalMatrix3(model, normal);
        glUniformMatrix3fv(p.uNormalMatrix, 1, GL_FALSE, normal);
        glUniform1f(p.uRim, material.rim);
        glUniform1f(p.uEmission, material.emission);
    }
    const Color& c = material.color();
    // Colour, texture transform and model matrix carry no version, so they are set for each draw.
    glUniform4f(p.uColor, c.r, c.g, c.b, c.a);
    glUniform4f(p.uUvTransform, material.textureScale.x, material.textureScale.y, material.textureOffset.x,
                material.textureOffset.y);
    SetMaterialState(material);
    // A material that has been drawn with needs no warming, so WarmMaterials passes it over in
    // this context.
    material.warmedIn = context;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(mesh.indices.size() / 3);
}

// Shared by real draws and warming, so that a warmed material has gone through the same state its
// first real draw will ask for.
void GlRenderer::Gpu::SetMaterialState(const Material& material) {
    Bind(material.texture().get());
    bool transparent = material.IsTransparent();
    SetBlend(!transparent ? 0 : material.blend == BlendMode::Additive ? 2 : 1);
    // A transparent surface normally leaves depth alone, since writing it would hide other
    // transparent things drawn later behind it.
    SetDepthWrite(!transparent || material.transparentDepthWrite);
    SetCull(!material.doubleSided);
}

// Waits for a frame in which the count of renderers stands still. If it goes from 10 to 12, that
// frame only notes the 12; the next frame that still finds 12 does the warming, and then nothing
// happens until the count changes again.
void GlRenderer::Gpu::WarmMaterials() {
    std::uint64_t made = MeshRenderer::madeCount();
    if (made != warmedMade) {
        warmedMade = made;
        warmDue = true;
        return;
    }
    if (!warmDue) {
        return;
    }
    warmDue = false;
    if (warmMesh.vertices.empty()) {
        warmMesh.vertices.resize(3);
        warmMesh.indices = {0, 1, 2};
        // Without a new version Upload could take the mesh for one already on the GPU.
        warmMesh.MarkChanged();
    }
    bool bound = false;
    auto warm = [&](const Material& material) {
        if (material.warmedIn == context) {
            return;
        }
        // The vertex array is bound only when a material really needs warming, so a call with
        // nothing new costs no upload.
        if (!bound) {
            Upload(warmMesh);
            bound = true;
        }
        const ShaderProgram& p = Use(material.kind == MaterialKind::Lit);
        // The model matrix is left as the last draw set it: the three corners coincide under any
        // matrix, so no pixel is covered.
        glUniform4f(p.uColor, 0, 0, 0, 0);
        SetMaterialState(material);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        material.warmedIn = context;
    };
    // Blasts are made when they go off, each with its own material, so their looks are prepared too.
    for (const std::shared_ptr<Material>& look : ParticleSystem::BuiltInLooks()) {
        warm(*look);
    }
    for (MeshRenderer* renderer : MeshRenderer::Everyone()) {
        if (renderer->sharedMaterial() && !renderer->drawnInPlace()) {
            warm(*renderer->sharedMaterial());
        }
    }
}

// Limits drawing to a clip rectangle given in the painter's units, turned into window pixels and
// cut to the frame. A negative clip width means no clip, and a painter frame without area cannot
// be scaled from; both give the whole frame.
void GlRenderer::Gpu::Scissor(const Rect& clip, const Rect& painterFrame) {
    if (clip.width < 0.0f || painterFrame.width == 0.0f || painterFrame.height == 0.0f) {
        glScissor(static_cast<GLint>(frame.x), static_cast<GLint>(frame.y), static_cast<GLsizei>(frame.width),
                  static_cast<GLsizei>(frame.height));
        return;
    }
    // With a window frame of 1600x900 at the origin and a painter frame of 800x450, both factors
    // are 2. A clip at (100, 50) of 200x100 then becomes pixels 200 to 600 across and 100 to 300
    // up.
    float sx = frame.width / painterFrame.width, sy = frame.height / painterFrame.height;
    float x0 = std::max(frame.xMin(), frame.x + (clip.xMin() - painterFrame.x) * sx);
    float y0 = std::max(frame.yMin(), frame.y + (clip.yMin() - painterFrame.y) * sy);
    float x1 = std::min(frame.xMax(), frame.x + (clip.xMax() - painterFrame.x) * sx);
    float y1 = std::min(frame.yMax(), frame.y + (clip.yMax() - painterFrame.y) * sy);
    // The edges are rounded, not the size, so two clips that share an edge meet without a gap or
    // overlap. A clip wholly outside the frame would give a negative size, which GL rejects, hence
    // the floor of 0.
    auto ix0 = static_cast<GLint>(std::lround(x0)), iy0 = static_cast<GLint>(std::lround(y0));
    glScissor(ix0, iy0, std::max(0, static_cast<GLint>(std::lround(x1)) - ix0),
              std::max(0, static_cast<GLint>(std::lround(y1)) - iy0));
}

// Gives null when Init fails. The half-built renderer is then destroyed, which its destructor
// allows for.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(window));
    if (!renderer->Init()) {
        return nullptr;
    }
    return renderer;
}

GlRenderer::GlRenderer(Window& w) : window(w), gpu(std::make_unique<Gpu>()) {}

// Needs the window's GL context to be current. It sets up whatever stays the same between frames,
// so Draw can rely on the winding, the depth function and the active texture unit chosen here.
bool GlRenderer::Init() {
    // epoxy gives the version as ten times the major number plus the minor one, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        Log::Error("OpenGL 3.3 is needed to draw; this driver offers " +
                   std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10));
        return false;
    }
    // Taken before any GL object is made, because the destructor tells by it whether there is
    // anything to delete.
    gpu->context = detail::NewGpuContextNumber();
    detail::SetCurrentGpuContext(gpu->context);
    Gpu& g = *gpu;
    if (!Link(g.lit, LIT_FRAGMENT_SHADER) || !Link(g.unlit, UNLIT_FRAGMENT_SHADER)) {
        return false;
    }
    g.samples = window.samples();

    glGenVertexArrays(1, &g.uiArray);
    glGenBuffers(2, g.uiBuffers);
    glBindVertexArray(g.uiArray);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiBuffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.uiBuffers[1]);
    const auto stride = static_cast<GLsizei>(sizeof(UiGpuVertex));
    glEnableVertexAttribArray(0);
    // Two floats feed a vec3 in the shader; GL fills in the missing z as 0, which puts the
    // interface in the plane FrameProjection expects.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiGpuVertex, x)));
    // Interface vertices have no normal, so attribute 1 stays without an array and reads this
    // constant.
    glVertexAttrib3f(1, 0, 0, -1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiGpuVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiGpuVertex, r)));

    // Debug lines use the mesh vertex layout but no index buffer, since they are drawn with
    // glDrawArrays.
    glGenVertexArrays(1, &g.lineArray);
    glGenBuffers(1, &g.lineBuffer);
    glBindVertexArray(g.lineArray);
    glBindBuffer(GL_ARRAY_BUFFER, g.lineBuffer);
    const auto lineStride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lineStride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, lineStride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, lineStride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, lineStride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);

    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    // Triangles whose corners run clockwise on screen are the front ones. Culling and
    // gl_FrontFacing in the lit shader both follow this, so mesh winding has to agree with it.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Less-or-equal lets a surface at exactly the same depth draw over an earlier one, where plain
    // less would drop it.
    glDepthFunc(GL_LEQUAL);
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    // Pictures made Later are drawn soon from here on; other cores make them while the scene is built.
    Texture::SetMakeAhead(true);
    return true;
}

GlRenderer::~GlRenderer() {
    // Nothing was made when the driver is too old to draw.
    if (!gpu || !gpu->context) {
        return;
    }
    Texture::SetMakeAhead(false);
    // These calls also serve after an Init that failed halfway, since GL ignores handles of 0.
    glDeleteProgram(gpu->lit.id);
    glDeleteProgram(gpu->unlit.id);
    gpu->FreeTarget();
    glDeleteVertexArrays(1, &gpu->uiArray);
    glDeleteBuffers(2, gpu->uiBuffers);
    glDeleteVertexArrays(1, &gpu->lineArray);
    glDeleteBuffers(1, &gpu->lineBuffer);
    // Whatever else was uploaded goes with the context; handles of it are not used again.
    if (detail::CurrentGpuContext() == gpu->context) {
        detail::SetCurrentGpuContext(0);
    }
}

// Only queues the path. The picture is written at the end of the next Draw, and several paths
// queued before it receive the same frame.
bool GlRenderer::RequestScreenshot(const std::string& path) {
    screenshotPaths.push_back(path);
    return true;
}

// Reads the picture area without the bars. It must run after the resolve and before Present, as
// the back buffer's content is undefined once it has been swapped.
void GlRenderer::ReadFrame(FrameImage& image) {
    Rect frame = window.frame();
    image.width = static_cast<int>(frame.width);
    image.height = static_cast<int>(frame.height);
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) * image.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(frame.x), static_cast<GLint>(frame.y), image.width, image.height, GL_RGBA,
                 GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // GL gives the bottom row first while the image keeps the top row first. With a height of
        // 3, image row 0 is read row 2.
        std::copy_n(&bottomUp[(image.height - 1 - y) * row], row, &image.rgba[y * row]);
    }
    // What is on screen is opaque, whatever alpha the blending left behind.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
}

// Draws one whole frame. The order matters: target and clear, then the cameras, the interfaces
// above them all, the resolve, the read back, and presenting last.
void GlRenderer::Draw() {
    PROFILE_SCOPE("render");
    detail::SetCurrentGpuContext(gpu->context);
    Gpu& g = *gpu;
    g.frame = window.frame();
    g.boundTexture = nullptr;
    // GL state may have been changed between frames, so nothing remembered from the last one is
    // relied on.
    g.blendState = g.cullState = g.depthWriteState = -1;
    frameStats = {};

    PrepareRenderers();
    passes = GatherPasses();
    frameStats.cameras = static_cast<int>(passes.size());

    // Uniforms set before a frame may have been lost with a program switch; every frame sets its own.
    g.current = nullptr;
    // The counters in Gpu start at 1 and rise, so 0 matches none and the first Use of each program
    // uploads again.
    g.lit.viewProjectionVersion = g.unlit.viewProjectionVersion = 0;
    g.lit.lightingVersion = 0;
    // Binds the framebuffer, so it has to come before the clear.
    bool sampled = g.PrepareTarget(window.drawableWidth(), window.drawableHeight());
    // A scissor left from the last frame would limit the clear, and the bars outside the picture
    // have to be filled too.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
    const Color& bars = RenderSettings::letterboxColor;
    glClearColor(bars.r, bars.g, bars.b, 1.0f);
    g.SetDepthWrite(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);

    for (const CameraPass& pass : passes) {
        DrawPass(pass);
        // A camera's interface follows its own pass at once, so cameras later in the list draw
        // over it.
        PaintInterface(pass.camera);
    }
    // Warming runs with the depth test on, as the meshes of a pass do, so the driver meets the
    // same combination of state.
    glEnable(GL_DEPTH_TEST);
    g.WarmMaterials();
    glDisable(GL_DEPTH_TEST);
    glViewport(static_cast<GLint>(g.frame.x), static_cast<GLint>(g.frame.y),
               static_cast<GLsizei>(g.frame.width), static_cast<GLsizei>(g.frame.height));
    // Painters without a camera come after all passes and so lie on top.
    PaintInterface(nullptr);
    glBindVertexArray(0);
    if (sampled) {
        g.ResolveTarget(window.drawableWidth(), window.drawableHeight());
    }

    // One read back serves the capture and all queued paths.
    if (captureNext || !screenshotPaths.empty()) {
        ReadFrame(captured);
        captureNext = false;
        for (const std::string& path : screenshotPaths) {
            captured.WritePng(path);
        }
        screenshotPaths.clear();
    }
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        // The count is static, so the limit of five warnings holds for the whole run and not for
        // each frame.
        static int reported = 0;
        if (reported++ < 5) {
            Log::Warning("GL error " + std::to_string(error) + " while drawing a frame");
        }
    }
    if (present) {
        window.Present();
    }
    FrameDrawn();
}

// Draws what one camera sees into its part of the frame. The camera's rect is in fractions: with a
// frame of 1600x900 at (160, 0), a rect of (0.5, 0, 0.5, 1) starts at x = 960 and is 800 wide and
// 900 high.
void GlRenderer::DrawPass(const CameraPass& pass) {
    Gpu& g = *gpu;
    const Camera& camera = *pass.camera;
    Rect r = camera.rect;
    GLint x = static_cast<GLint>(std::lround(g.frame.x + r.x * g.frame.width));
    GLint y = static_cast<GLint>(std::lround(g.frame.y + r.y * g.frame.height));
    auto w = static_cast<GLsizei>(std::lround(r.width * g.frame.width));
    auto h = static_cast<GLsizei>(std::lround(r.height * g.frame.height));
    glViewport(x, y, w, h);
    // glClear takes no notice of the viewport, so the scissor keeps this camera's clear off the
    // others' pictures.
    glScissor(x, y, w, h);
    if (camera.clearFlags != CameraClearFlags::Nothing) {
        // Clearing depth alone keeps the earlier picture but lets this camera draw over all of it.
        GLbitfield mask = GL_DEPTH_BUFFER_BIT;
        if (camera.clearFlags == CameraClearFlags::SolidColor) {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        g.SetDepthWrite(true);
        glClear(mask);
    }
    // Read from right to left: world to camera, then camera to clip space.
    g.SetViewProjection(camera.projectionMatrix() * camera.worldToCameraMatrix());
    g.SetLighting(camera.transform()->position(), camera.orthographic, camera.transform()->forward());
    glEnable(GL_DEPTH_TEST);
    // Opaque things go first, so that transparent ones blend with what lies behind them and are
    // still hidden by what lies in front.
    for (MeshRenderer* renderer : pass.opaque) {
        g.DrawRenderer(*renderer, frameStats);
    }
    for (MeshRenderer* renderer : pass.transparent) {
        g.DrawRenderer(*renderer, frameStats);
    }
    if (DebugDraw::enabled() && !DebugDraw::lines().empty() && &camera == Camera::main()) {
        DrawDebugLines(camera);
    }
    glDisable(GL_DEPTH_TEST);
}

// Draws the debug lines under the view matrix DrawPass has just set, which is why the camera
// itself is not needed. Each line becomes two vertices; their normal and texture coordinates are
// only filler for the shared layout.
void GlRenderer::DrawDebugLines(const Camera&) {
    Gpu& g = *gpu;
    g.lineVertices.clear();
    for (const DebugDraw::Line& line : DebugDraw::lines()) {
        g.lineVertices.push_back({line.from, Vector3::up(), {0, 0}, line.color});
        g.lineVertices.push_back({line.to, Vector3::up(), {0, 0}, line.color});
    }
    glBindVertexArray(g.lineArray);
    glBindBuffer(GL_ARRAY_BUFFER, g.lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.lineVertices.size() * sizeof(MeshVertex)),
                 g.lineVertices.data(), GL_STREAM_DRAW);
    const ShaderProgram& p = g.Use(false);
    Matrix4x4 identity;
    glUniformMatrix4fv(p.uModel, 1, GL_FALSE, identity.m);
    glUniform4f(p.uColor, 1, 1, 1, 1);
    glUniform4f(p.uUvTransform, 1, 1, 0, 0);
    // The white texture and a white tint leave the colour of the line's vertices as it is.
    g.Bind(nullptr);
    g.SetBlend(1);
    g.SetDepthWrite(false);
    // Lines show through what hides them, so a collider inside a body can still be seen.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(g.lineVertices.size()));
    ++frameStats.drawCalls;
}

// Paints the interfaces tied to this camera, or with null those tied to none. Each painter gets a
// fresh batch that is drawn before the next one paints, so painters later in the list lie on top.
void GlRenderer::PaintInterface(const Camera* camera) {
    for (UiPainter* painter : UiPainter::Painters()) {
        if (painter->paintCamera() != camera) {
            continue;
        }
        UiBatch batch;
        painter->Paint(batch);
        if (!batch.commands().empty()) {
            DrawBatch(batch);
        }
    }
}

// Carries out a painter's commands in their order, so flat runs and meshes overlap just as they
// were painted. The runs share one vertex and index buffer, while a mesh uses its own, so state
// has to be restored when the kind changes.
void GlRenderer::DrawBatch(const UiBatch& batch) {
    Gpu& g = *gpu;
    // DrawPass may have narrowed the viewport to a camera's part; interface frames span the whole
    // picture.
    glViewport(static_cast<GLint>(g.frame.x), static_cast<GLint>(g.frame.y),
               static_cast<GLsizei>(g.frame.width), static_cast<GLsizei>(g.frame.height));
    g.uiVertices.clear();
    g.uiVertices.reserve(batch.vertices().size());
    for (const UiVertex& v : batch.vertices()) {
        g.uiVertices.push_back(
            {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
    }
    // The buffers are filled at the first run, so a batch of meshes alone uploads none of this.
    bool uploaded = false;
    // A frame of negative size stands for none set, so the first run sets its matrix and uniforms.
    Rect lastFrame(0, 0, -1, -1);
    for (const UiBatch::Command& command : batch.commands()) {
        if (command.isMesh) {
            const UiBatch::MeshDraw& draw = batch.meshes()[command.index];
            auto* renderer = const_cast<MeshRenderer*>(draw.renderer);
            // A renderer that is gone, switched off or without triangles is passed over, and the
            // rest of the batch still draws.
            if (!renderer || !renderer->alive() || !renderer->isActiveAndEnabled() || !renderer->mesh() ||
                renderer->mesh()->indices.empty()) {
                continue;
            }
            renderer->PrepareDraw();
            g.Scissor(draw.clip, command.frame);
            // The wide depth range leaves room for a mesh that reaches far in front of or behind
            // the interface plane.
            Matrix4x4 viewProjection = FrameProjection(command.frame, 10000.0f) * draw.worldToFrame;
            g.SetViewProjection(viewProjection);
            g.SetLighting(Vector3(0, 0, -10000.0f), true, Vector3::forward());
            g.SetDepthWrite(true);
            // Clears depth inside the clip only. The mesh then hides its own far side but is not
            // hidden by the scene or by meshes painted before it.
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            g.DrawRenderer(*renderer, frameStats);
            glDisable(GL_DEPTH_TEST);
            // The mesh set its own matrix, tint and perhaps another program, so the next run must
            // set them again even when its frame is the same.
            lastFrame = Rect(0, 0, -1, -1);
            continue;
        }
        const UiBatch::Run& run = batch.runs()[command.index];
        // Must precede the upload below as well, because the index buffer that gets filled is the
        // one belonging to the bound vertex array.
        glBindVertexArray(g.uiArray);
        if (!uploaded) {
            glBindBuffer(GL_ARRAY_BUFFER, g.uiBuffers[0]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.uiVertices.size() * sizeof(UiGpuVertex)),
                         g.uiVertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(batch.indices().size() * sizeof(std::uint32_t)),
                         batch.indices().data(), GL_STREAM_DRAW);
            uploaded = true;
        }
        // Neighbouring runs in the same frame skip this block and keep the program and uniforms
        // already set.
        if (!(lastFrame == command.frame)) {
            g.SetViewProjection(FrameProjection(command.frame, 1.0f));
            const ShaderProgram& p = g.Use(false);
            Matrix4x4 identity;
            glUniformMatrix4fv(p.uModel, 1, GL_FALSE, identity.m);
            glUniform4f(p.uColor, 1, 1, 1, 1);
            glUniform4f(p.uUvTransform, 1, 1, 0, 0);
            lastFrame = command.frame;
        }
        g.Bind(run.texture);
        g.SetBlend(1);
        // Flat pieces are visible whichever way their corners run, for instance when mirrored.
        g.SetCull(false);
        g.SetDepthWrite(false);
        g.Scissor(run.clip, command.frame);
        // The last argument is a byte offset into the bound index buffer, not an index: a run
        // starting at index 6 begins at byte 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(run.firstIndex) * sizeof(std::uint32_t)));
        ++frameStats.drawCalls;
        frameStats.triangles += static_cast<int>(run.indexCount / 3);
    }
    // The negative width opens the scissor to the whole frame, so the last run's clip does not cut
    // what is drawn next.
    g.Scissor(Rect(0, 0, -1, -1), Rect());
}

} // namespace engine
