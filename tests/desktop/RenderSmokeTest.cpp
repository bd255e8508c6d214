// Smoke test of the desktop renderer: renders a scripted moment of level 1 of the game (boot scene,
// then the game scene, a throw in flight) under a virtual X server with Mesa's software renderer,
// then checks the picture: it is not blank, its top rows carry the sky tint of the theme the level
// chose (read from the run's LevelManager dump), the runner's blue stands in the lower middle and
// the HUD band at the top is not empty.
// Skipped when xvfb-run is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class Picture {
public:
    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 3);
        if (!data) return false;
        pixels.assign(data, data + static_cast<size_t>(width) * height * 3);
        stbi_image_free(data);
        return true;
    }
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
    }
    Rgb Mean(int x0, int y0, int x1, int y1) const {
        Rgb m;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                Rgb c = At(x, y);
                m.r += c.r, m.g += c.g, m.b += c.b;
            }
        if (n) m.r /= n, m.g /= n, m.b /= n;
        return m;
    }
    // Share of pixels in the region farther than threshold from the colour of their row's ends
    // (the background at that height: sky, ground).
    float Busy(int x0, int y0, int x1, int y1, float threshold) const {
        int busy = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            const Rgb left = At(x0, y), right = At(x1 - 1, y);
            for (int x = x0; x < x1; ++x, ++n) {
                const Rgb c = At(x, y);
                if (std::min(Distance(c, left), Distance(c, right)) > threshold) ++busy;
            }
        }
        return n ? static_cast<float>(busy) / n : 0.0f;
    }
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

std::string SourceDir() {
    if (const char* s = std::getenv("TB_SOURCE_DIR")) return s;
    return TB_SOURCE_DIR;
}

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// The sky tint the level lifecycle chose: sky colour 1 (the first level's) of the theme in the
// LevelManager dump of the run's trace.
bool ChosenSkyTint(const std::string& tracePath, Rgb& tint, std::string& why) {
    std::ifstream in(tracePath);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("kind", "") != "dump" || j.value("type", "") != "LevelManager")
            continue;
        const auto& skies = j["fields"]["chosenlevelTheme"]["acolSkyboxColors"];
        if (!skies.is_array() || skies.size() < 2 || !skies[1].is_array() || skies[1].size() < 3) {
            why = "the chosen theme has no second sky colour: " + line;
            return false;
        }
        const auto& c = skies[1];
        tint = {c[0].get<float>() / 255.0f, c[1].get<float>() / 255.0f, c[2].get<float>() / 255.0f};
        return true;
    }
    why = "no LevelManager dump in " + tracePath;
    return false;
}

// The sky's top rows lie between the tint (at the horizon, where it meets the fog) and the tint
// deepened to 0.82 (the zenith).
float DistanceToSkyRange(const Rgb& c, const Rgb& tint) {
    float best = 1e9f;
    for (int i = 0; i <= 20; ++i) {
        const float k = 0.82f + 0.18f * static_cast<float>(i) / 20.0f;
        best = std::min(best, Distance(c, {tint.r * k, tint.g * k, tint.b * k}));
    }
    return best;
}

// The runner's blue: strongly blue, far from every theme's sky, ground and obstacle colours.
bool RunnerColoured(const Rgb& c) {
    return c.b > 0.55f && c.b - c.r > 0.4f && c.b - c.g > 0.2f;
}

TEST(DesktopRender, ScriptedMomentLooksLikeTheGame) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string src = SourceDir();
    const fs::path dir = fs::temp_directory_path() / ("tb_render_smoke_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string png = (dir / "frame.png").string();

    const std::string trace = (dir / "trace.jsonl").string();
    const std::string command =
        "cd " + src + " && xvfb-run -a -s '-screen 0 1024x1280x24' env LIBGL_ALWAYS_SOFTWARE=1 " +
        // Under the sanitizer build the X and GL client libraries' own allocations
        // would read as leaks of the game; the unit tests watch the game's leaks.
        "ASAN_OPTIONS=" + std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
        ":detect_leaks=0 " + std::string(TB_BINARY) + " --screenshot " + png + " --data-dir " + dir.string() +
        " --trace " + trace + " --scene boot --frames 380 --script " + src +
        "/tests/desktop/smoke.script > " + (dir / "out.txt").string() + " 2>&1";
    const int code = std::system(command.c_str());
    std::ifstream log(dir / "out.txt");
    std::stringstream output;
    output << log.rdbuf();
    ASSERT_EQ(code, 0) << command << "\n" << output.str();
    ASSERT_NE(output.str().find("Current Level</color>: 1"), std::string::npos) << "not level 1:\n"
                                                                                << output.str();
    Rgb tint;
    std::string why;
    ASSERT_TRUE(ChosenSkyTint(trace, tint, why)) << why;

    Picture pic;
    ASSERT_TRUE(pic.Load(png)) << output.str();
    EXPECT_EQ(pic.width, 540);
    EXPECT_EQ(pic.height, 960);

    // Not blank: the whole picture has many different colours and some contrast.
    std::vector<int> seen(4096, 0);
    for (int y = 0; y < pic.height; y += 2)
        for (int x = 0; x < pic.width; x += 2) {
            const Rgb c = pic.At(x, y);
            seen[(static_cast<int>(c.r * 15.0f) << 8) | (static_cast<int>(c.g * 15.0f) << 4) |
                 static_cast<int>(c.b * 15.0f)] = 1;
        }
    EXPECT_GT(std::count(seen.begin(), seen.end(), 1), 40);

    // The top rows (left and right edges, clear of the HUD) carry the chosen theme's sky tint.
    const Rgb top = pic.Mean(0, 0, 24, 12);
    const Rgb topRight = pic.Mean(pic.width - 24, 0, pic.width, 12);
    EXPECT_LT(DistanceToSkyRange(top, tint), 0.08f) << "top-left " << top.r << " " << top.g << " " << top.b
                                                    << ", tint " << tint.r << " " << tint.g << " " << tint.b;
    EXPECT_LT(DistanceToSkyRange(topRight, tint), 0.08f)
        << "top-right " << topRight.r << " " << topRight.g << " " << topRight.b;

    // The runner stands in the lower middle of the screen, seen from behind in its blue.
    int runner = 0, region = 0;
    for (int y = pic.height * 45 / 100; y < pic.height * 80 / 100; ++y)
        for (int x = pic.width * 3 / 10; x < pic.width * 7 / 10; ++x, ++region)
            if (RunnerColoured(pic.At(x, y))) ++runner;
    EXPECT_GT(runner, region / 100) << runner << " runner-coloured pixels of " << region;
    int elsewhere = 0;
    for (int y = 0; y < pic.height * 30 / 100; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (RunnerColoured(pic.At(x, y))) ++elsewhere;
    EXPECT_LT(elsewhere, runner) << "the runner's blue is all over the upper screen";

    // The HUD band at the top is drawn over the sky.
    const float hud = pic.Busy(0, 0, pic.width, pic.height * 15 / 100, 0.2f);
    EXPECT_GT(hud, 0.005f);

    fs::remove_all(dir);
}

} // namespace
