// The OpenGL entry points the renderer uses, loaded at run time through the platform's
// GetProcAddress. Only functions present in OpenGL 3.3 core, OpenGL ES 3.0 and WebGL2 are listed,
// so the renderer stays portable to the phone and browser builds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::gl {

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLsizei = int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

#if defined(_WIN32)
// OpenGL functions on 32-bit Windows clean up their own arguments; a pointer type without this
// convention would unbalance the stack at each call.
#define TB_GLAPI __stdcall
#else
#define TB_GLAPI
#endif

// X(return type, name, parameter list)
#define TB_GL_FUNCTIONS(X)                                                                                   \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                              \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                               \
    X(void, Clear, (GLbitfield mask))                                                                        \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                        \
    X(void, Enable, (GLenum cap))                                                                            \
    X(void, Disable, (GLenum cap))                                                                           \
    X(void, BlendFunc, (GLenum s, GLenum d))                                                                 \
    X(void, BlendFuncSeparate, (GLenum sc, GLenum dc, GLenum sa, GLenum da))                                 \
    X(void, DepthFunc, (GLenum f))                                                                           \
    X(void, DepthMask, (GLboolean flag))                                                                     \
    X(void, CullFace, (GLenum mode))                                                                         \
    X(void, FrontFace, (GLenum mode))                                                                        \
    X(void, PixelStorei, (GLenum pname, GLint param))                                                        \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* data))            \
    X(const GLubyte*, GetString, (GLenum name))                                                              \
    X(GLenum, GetError, ())                                                                                  \
    X(void, Finish, ())                                                                                      \
    X(void, GenVertexArrays, (GLsizei n, GLuint * arrays))                                                   \
    X(void, BindVertexArray, (GLuint array))                                                                 \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                           \
    X(void, GenBuffers, (GLsizei n, GLuint * buffers))                                                       \
    X(void, BindBuffer, (GLenum target, GLuint buffer))                                                      \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                    \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))              \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                               \
    X(void, VertexAttribPointer,                                                                             \
      (GLuint i, GLint size, GLenum type, GLboolean norm, GLsizei stride, const void* ptr))                  \
    X(void, VertexAttribDivisor, (GLuint i, GLuint divisor))                                                 \
    X(void, EnableVertexAttribArray, (GLuint i))                                                             \
    X(void, VertexAttrib4f, (GLuint i, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                          \
    X(GLuint, CreateShader, (GLenum type))                                                                   \
    X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* src, const GLint* len))                 \
    X(void, CompileShader, (GLuint s))                                                                       \
    X(void, GetShaderiv, (GLuint s, GLenum pname, GLint * out))                                              \
    X(void, GetShaderInfoLog, (GLuint s, GLsizei max, GLsizei * len, GLchar * log))                          \
    X(void, DeleteShader, (GLuint s))                                                                        \
    X(GLuint, CreateProgram, ())                                                                             \
    X(void, AttachShader, (GLuint p, GLuint s))                                                              \
    X(void, BindAttribLocation, (GLuint p, GLuint i, const GLchar* name))                                    \
    X(void, LinkProgram, (GLuint p))                                                                         \
    X(void, GetProgramiv, (GLuint p, GLenum pname, GLint * out))                                             \
    X(void, GetProgramInfoLog, (GLuint p, GLsizei max, GLsizei * len, GLchar * log))                         \
    X(void, DeleteProgram, (GLuint p))                                                                       \
    X(void, UseProgram, (GLuint p))                                                                          \
    X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                                             \
    X(void, Uniform1i, (GLint loc, GLint v))                                                                 \
    X(void, Uniform1f, (GLint loc, GLfloat v))                                                               \
    X(void, Uniform2f, (GLint loc, GLfloat x, GLfloat y))                                                    \
    X(void, Uniform3f, (GLint loc, GLfloat x, GLfloat y, GLfloat z))                                         \
    X(void, Uniform4f, (GLint loc, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                              \
    X(void, UniformMatrix4fv, (GLint loc, GLsizei n, GLboolean transpose, const GLfloat* v))                 \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                           \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))                     \
    X(void, DrawElementsInstanced,                                                                           \
      (GLenum mode, GLsizei count, GLenum type, const void* offset, GLsizei instances))                      \
    X(void, GenTextures, (GLsizei n, GLuint * textures))                                                     \
    X(void, BindTexture, (GLenum target, GLuint texture))                                                    \
    X(void, ActiveTexture, (GLenum unit))                                                                    \
    X(void, TexImage2D,                                                                                      \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format,  \
       GLenum type, const void* data))                                                                       \
    X(void, TexSubImage2D,                                                                                   \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,       \
       const void* data))                                                                                    \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                                       \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures))

// Offscreen frames (multisampled or smaller than the window, then resolved into it): loaded only
// where a platform draws through a FrameTarget, so a build that never does carries none of them.
#define TB_GL_TARGET_FUNCTIONS(X)                                                                            \
    X(void, GenFramebuffers, (GLsizei n, GLuint * framebuffers))                                             \
    X(void, BindFramebuffer, (GLenum target, GLuint framebuffer))                                            \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers))                                     \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                                       \
    X(void, GenRenderbuffers, (GLsizei n, GLuint * renderbuffers))                                           \
    X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer))                                          \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers))                                   \
    X(void, RenderbufferStorageMultisample,                                                                  \
      (GLenum target, GLsizei samples, GLenum internalFormat, GLsizei w, GLsizei h))                         \
    X(void, FramebufferRenderbuffer,                                                                         \
      (GLenum target, GLenum attachment, GLenum rbTarget, GLuint renderbuffer))                              \
    X(void, BlitFramebuffer,                                                                                 \
      (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,               \
       GLbitfield mask, GLenum filter))                                                                      \
    X(void, GetIntegerv, (GLenum pname, GLint * data))

// The row for Finish becomes a type PFN_Finish, void(TB_GLAPI*)(), and an extern pointer Finish of
// that type. Calls therefore read like plain functions but go through a variable that the loader
// fills.
#define TB_GL_DECLARE(ret, name, params)                                                                     \
    using PFN_##name = ret(TB_GLAPI*) params;                                                                \
    extern PFN_##name name;
// GlApi.cpp expands the same lists to define and load the pointers, so a new row here is enough to
// add a function, and its signature must match GL's exactly because the loader casts without
// checking.
TB_GL_FUNCTIONS(TB_GL_DECLARE)
TB_GL_TARGET_FUNCTIONS(TB_GL_DECLARE)
#undef TB_GL_DECLARE

// Resolves every entry point through getProc ("glViewport", ...). Returns the name of the first
// missing function, or nullptr when all were found.
const char* LoadFunctions(void* (*getProc)(const char* name));
// The same for the offscreen frame's functions; until it succeeds a FrameTarget draws straight
// into the window.
const char* LoadTargetFunctions(void* (*getProc)(const char* name));
// True once LoadTargetFunctions has found its whole list. FrameTarget tests it before its first GL
// call of a frame, since the pointers may still be null.
bool TargetFunctionsLoaded();

// Clear takes a mask of these bits: colour and depth together are 0x4000 | 0x0100 = 0x4100. The
// blit in FrameTarget::End passes colour alone, so the window's depth buffer gets nothing from the
// offscreen frame.
inline constexpr GLbitfield COLOR_BUFFER_BIT = 0x4000;
// Clearing depth obeys the depth mask, which is why BeginFrame sets DepthMask(TRUE) before Clear;
// with the mask off the old depths would survive and hide the new frame.
inline constexpr GLbitfield DEPTH_BUFFER_BIT = 0x0100;
// Switching this off stops depth writes as well as the comparison, so the sky leaves the cleared
// depth untouched for the meshes drawn after it.
inline constexpr GLenum DEPTH_TEST = 0x0B71;
inline constexpr GLenum BLEND = 0x0BE2;
// On for the meshes only; lines, world quads and the UI turn it off so that either winding shows.
inline constexpr GLenum CULL_FACE = 0x0B44;
// Clears and blits are cut to the scissor rectangle while this is enabled, so BeginFrame disables
// it before clearing the frame.
inline constexpr GLenum SCISSOR_TEST = 0x0C11;
inline constexpr GLenum ZERO = 0;
inline constexpr GLenum ONE = 1;
// Source factor for colour, paired with ONE_MINUS_SRC_ALPHA: at alpha 0.25 the result is a quarter
// of the new colour and three quarters of what was there. It expects colours not already
// multiplied by alpha.
inline constexpr GLenum SRC_ALPHA = 0x0302;
inline constexpr GLenum ONE_MINUS_SRC_ALPHA = 0x0303;
// Lets a fragment at exactly the stored depth pass, so of two coplanar surfaces the later one
// shows; LESS would keep the earlier.
inline constexpr GLenum LEQUAL = 0x0203;
inline constexpr GLenum LESS = 0x0201;
inline constexpr GLenum BACK = 0x0405;
inline constexpr GLenum CCW = 0x0901;
// The renderer's front face, because the view matrix mirrors z and so reverses the winding seen on
// screen. With CCW, culling BACK would remove the sides facing the camera.
inline constexpr GLenum CW = 0x0900;
// This binding is not part of a vertex array. VertexAttribPointer records whichever buffer is
// bound when it is called, so the right buffer has to be bound before the attributes are set.
inline constexpr GLenum ARRAY_BUFFER = 0x8892;
// Unlike ARRAY_BUFFER, this binding is stored in the bound vertex array, so UploadMeshes binds
// each index buffer while its mesh's array is current and drawing needs no further bind.
inline constexpr GLenum ELEMENT_ARRAY_BUFFER = 0x8893;
// For the mesh buffers, filled once and drawn many times. The usage values are hints to the driver
// and do not restrict later writes.
inline constexpr GLenum STATIC_DRAW = 0x88E4;
inline constexpr GLenum DYNAMIC_DRAW = 0x88E8;
// For the instance, line and quad buffers, whose contents Stream rewrites before they are drawn.
inline constexpr GLenum STREAM_DRAW = 0x88E0;
inline constexpr GLenum FLOAT = 0x1406;
inline constexpr GLenum UNSIGNED_BYTE = 0x1401;
// Type of the mesh indices in DrawElementsInstanced. It must agree with the uint16_t data
// UploadMeshes stores, so no index can exceed 65535.
inline constexpr GLenum UNSIGNED_SHORT = 0x1403;
inline constexpr GLenum UNSIGNED_INT = 0x1405;
// Draw counts are in vertices or indices, not triangles: 36 indices make 12 triangles.
inline constexpr GLenum TRIANGLES = 0x0004;
inline constexpr GLenum VERTEX_SHADER = 0x8B31;
inline constexpr GLenum FRAGMENT_SHADER = 0x8B30;
// CompileShader returns nothing, so Compile has to query this to learn of a failure before it
// fetches the log.
inline constexpr GLenum COMPILE_STATUS = 0x8B81;
// Two shaders that compile can still fail to link, for instance when their interfaces disagree, so
// Build queries this separately.
inline constexpr GLenum LINK_STATUS = 0x8B82;
inline constexpr GLenum INFO_LOG_LENGTH = 0x8B84;
inline constexpr GLenum TEXTURE_2D = 0x0DE1;
// ActiveTexture takes this enum, but a sampler uniform takes the plain unit index; SetCommon
// therefore sets the atlas sampler to 0 and not to 0x84C0.
inline constexpr GLenum TEXTURE0 = 0x84C0;
// GL's default minifying filter reads mipmaps. The atlas has level 0 only, so without setting
// LINEAR here the texture would be incomplete and could not be sampled properly.
inline constexpr GLenum TEXTURE_MIN_FILTER = 0x2801;
inline constexpr GLenum TEXTURE_MAG_FILTER = 0x2800;
// The default wrap mode repeats, which would let linear filtering at one edge of the atlas blend
// in texels from the opposite edge; hence CLAMP_TO_EDGE on both axes.
inline constexpr GLenum TEXTURE_WRAP_S = 0x2802;
inline constexpr GLenum TEXTURE_WRAP_T = 0x2803;
// Typed GLint to suit TexParameteri. It also serves as a blit filter, where GL accepts it for
// colour only; a blit that included depth would need NEAREST.
inline constexpr GLint LINEAR = 0x2601;
inline constexpr GLint NEAREST = 0x2600;
inline constexpr GLint CLAMP_TO_EDGE = 0x812F;
// Describes the layout of pixels in client memory, while RGBA8 names the storage on the GPU;
// TexImage2D takes both.
inline constexpr GLenum RGBA = 0x1908;
// GLint because that is how TexImage2D takes its internal format; renderbuffer storage wants a
// GLenum, so FrameTarget casts it.
inline constexpr GLint RGBA8 = 0x8058;
// GL assumes each uploaded row starts at a multiple of 4 bytes by default. The atlas upload sets
// 1, meaning tightly packed rows; PACK_ALIGNMENT does the same for rows read back.
inline constexpr GLenum UNPACK_ALIGNMENT = 0x0CF5;
inline constexpr GLenum PACK_ALIGNMENT = 0x0D05;
inline constexpr GLenum VENDOR = 0x1F00;
inline constexpr GLenum RENDERER = 0x1F01;
inline constexpr GLenum VERSION = 0x1F02;
// Binding to this target sets the read and draw framebuffers together, so after the split binding
// in FrameTarget::End one call points both at the window again.
inline constexpr GLenum FRAMEBUFFER = 0x8D40;
// Source of a blit and of ReadPixels, so pixels read after FrameTarget::End come from the window's
// framebuffer.
inline constexpr GLenum READ_FRAMEBUFFER = 0x8CA8;
inline constexpr GLenum DRAW_FRAMEBUFFER = 0x8CA9;
inline constexpr GLenum RENDERBUFFER = 0x8D41;
// Attachment point of the colour renderbuffer. Its sample count must equal that of the depth
// renderbuffer, or the framebuffer is incomplete; Make passes the same samples to both.
inline constexpr GLenum COLOR_ATTACHMENT0 = 0x8CE0;
inline constexpr GLenum DEPTH_ATTACHMENT = 0x8D00;
// Any other status means the framebuffer cannot be drawn to, and Make then releases it and returns
// false.
inline constexpr GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;
inline constexpr GLenum DEPTH_COMPONENT24 = 0x81A6;
// Queried through GetIntegerv, which belongs to the offscreen list, so Begin asks only once those
// functions are loaded.
inline constexpr GLenum MAX_SAMPLES = 0x8D57;
// windows.h defines TRUE and FALSE as macros; included ahead of this header, it would turn these
// names into numbers and the declarations would not compile.
inline constexpr GLboolean TRUE = 1;
// Passed as the transpose flag of UniformMatrix4fv because glm stores matrices by column, as GL
// expects, and as the normalise flag for float attributes, which need no conversion.
inline constexpr GLboolean FALSE = 0;

} // namespace engine::gl
