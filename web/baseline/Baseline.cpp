// The least WebGL2 page to measure the game's web build against: the same compiler, flags and
// canvas (no alpha, depth, multisampling, the canvas's size times the device pixel ratio at most
// 2) and about what a level draws: 9 draw calls, 21,000 triangles, one shader. Nothing else runs
// in its frame. Built beside the game as build/web/baseline/baseline.html; web/test/figures.mjs
// times the two side by side.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A square number of draws keeps the grid in Frame full: three columns by three rows.
constexpr int kDraws = 9;
// Integer division gives 2371, a target that Sphere rounds down further.
constexpr int kTrianglesPerDraw = 21345 / kDraws;

// The version directive has to be the very first text of a GLSL ES 3.00 shader, so the literal
// opens with it and no newline. Shade comes from the unrotated position, so the colours turn with
// the sphere. Depth stays within 0.2 to 0.8, inside the clip range.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
uniform vec2 offset;
uniform float turn;
out vec3 shade;
void main() {
    float c = cos(turn), s = sin(turn);
    vec3 p = vec3(c * position.x - s * position.z, position.y, s * position.x + c * position.z);
    shade = 0.5 + 0.5 * normalize(position);
    gl_Position = vec4(p.xy * 0.3 + offset, p.z * 0.3 + 0.5, 1.0);
})";

// Fragment shaders in GLSL ES have no default float precision, so the precision line is required.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 shade;
out vec4 colour;
void main() { colour = vec4(shade, 1.0); })";

struct Baseline {
    GLuint program = 0, vao = 0;
    GLint offset = -1, turn = -1;
    GLsizei vertices = 0;
    double start = 0.0;
    bool first = true;
};

GLuint Compile(GLenum kind, const char* text) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// A sphere of about kTrianglesPerDraw triangles, as one triangle list.
std::vector<float> Sphere() {
    // Each ring and segment cell makes two triangles, so rings is the root of half the target:
    // 2371 gives 34 rings and 34 segments, hence 2312 triangles and 6936 vertices a draw, 20,808
    // triangles a frame.
    const int rings = static_cast<int>(std::sqrt(kTrianglesPerDraw / 2.0)),
              segments = kTrianglesPerDraw / (2 * rings);
    std::vector<float> v;
    const auto at = [&](int r, int s) {
        const float a = static_cast<float>(M_PI) * r / rings,
                    b = 2.0f * static_cast<float>(M_PI) * s / segments;
        v.insert(v.end(), {std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)});
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Corners are repeated, not indexed, so each cell adds six vertices. At the poles one
            // of its two triangles collapses to no area but still counts as drawn.
            at(r, s), at(r + 1, s), at(r + 1, s + 1);
            at(r, s), at(r + 1, s + 1), at(r, s + 1);
        }
    return v;
}

void Frame(void* user) {
    Baseline& b = *static_cast<Baseline*>(user);
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, 2.0);
    // A canvas laid out at zero size still gets one pixel; a CSS width of 800 at ratio 3 is
    // clamped to 1600.
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size("#canvas", &cw, &ch);
    // Setting the size reallocates and clears the drawing buffer, so it happens only on a change.
    if (cw != w || ch != h) emscripten_set_canvas_element_size("#canvas", w, h);
    glViewport(0, 0, w, h);
    glClearColor(0.11f, 0.13f, 0.24f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(b.program);
    glBindVertexArray(b.vao);
    // Seconds since start serve as radians, so the speed of turning doesn't depend on the frame
    // rate.
    glUniform1f(b.turn, static_cast<float>((emscripten_get_now() - b.start) / 1000.0));
    for (int i = 0; i < kDraws; ++i) {
        // Draw 5 is column 2, row 1, at (0.6, 0.0). Spheres of radius 0.3 spaced 0.6 apart just
        // touch and reach 0.9 at the edges.
        glUniform2f(b.offset, -0.6f + 0.6f * (i % 3), -0.6f + 0.6f * (i / 3));
        glDrawArrays(GL_TRIANGLES, 0, b.vertices);
    }
    if (b.first) {
        b.first = false;
        // performance.now counts from the page's time origin, not from b.start, so loading is
        // included.
        EM_ASM(window.tbFirstFrameMs = performance.now(); console.log("baseline: first frame"));
    }
}

} // namespace

int main() {
    // Static because the main loop keeps a pointer to it after main has returned.
    static Baseline b;
    b.start = emscripten_get_now();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    b.program = glCreateProgram();
    glAttachShader(b.program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(b.program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(b.program);
    b.offset = glGetUniformLocation(b.program, "offset");
    b.turn = glGetUniformLocation(b.program, "turn");
    const std::vector<float> sphere = Sphere();
    b.vertices = static_cast<GLsizei>(sphere.size() / 3);
    GLuint buffer = 0;
    glGenVertexArrays(1, &b.vao);
    // Bound before the attribute calls, so the vertex array records the layout and buffer and
    // Frame need only bind it.
    glBindVertexArray(b.vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphere.size() * sizeof(float)), sphere.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_DEPTH_TEST);
    // A rate of 0 runs Frame from requestAnimationFrame; EM_FALSE lets this call return.
    emscripten_set_main_loop_arg(Frame, &b, 0, EM_FALSE);
    return 0;
}
