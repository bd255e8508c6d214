/*
 * Projects the origins of the level's renderers to pixels and collects the interface's drawn items
 * into one bot::Screen. Read drives it: it empties the output, calls Reindex if the scene, its
 * object count or its release count changed, builds the view-projection matrix, then calls
 * ReadLevel and, on request, ReadInterface. Reindex keeps raw pointers in drawn_, lines_ and
 * camera_, so the staleness check has to come before anything uses them. Project relies on
 * viewProjection_, cameraUp_ and screen_, which Read sets afresh before ReadLevel runs.
 */
#include "app/balance/ScreenReader.h"

#include <cmath>
#include <string_view>

#include "engine/fx/Camera.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/StickFigureRenderer.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/input/Input.h"
#include "engine/rope/Rope.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace balance {

namespace {

// Counts objects released at the end of a frame, so that the reader knows its index went stale.
class ReleaseWatch : public engine::SceneSystem {
public:
    // The total only grows, so comparing it with the last value seen reveals a release even when
    // new objects have brought the scene's object count back to the same number.
    void OnObjectsReleased(const std::vector<engine::Object*>& objects) override {
        released += objects.size();
    }
    uint64_t released = 0;
};

// substr clamps to the length of s, so a name shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The label in the subtree of object, shown or not (the text written over a figure or a gate).
engine::TextMeshLabel* LabelUnder(engine::Object& object) {
    return object.GetComponentInChildren<engine::TextMeshLabel>(true);
}

// Accepts null, which lets callers pass an optional label without testing it first.
bool Shown(const engine::Component* c) {
    return c && c->isActiveAndEnabled();
}

} // namespace

// The header only forward-declares UiDrawItem, so the list is held by pointer and created and
// deleted here, where the type is complete. It is reused from one reading to the next.
ScreenReader::ScreenReader() : uiItems_(new std::vector<engine::ui::UiDrawItem>()) {}

ScreenReader::~ScreenReader() {
    delete uiItems_;
}

// Walks the whole tree with an explicit stack, hidden objects included. Whether something is shown
// is tested at each reading instead, so switching an object on or off needs no new index.
void ScreenReader::Reindex(engine::Scene& scene) {
    drawn_.clear();
    lines_.clear();
    std::vector<engine::Object*> stack(scene.roots().rbegin(), scene.roots().rend());
    while (!stack.empty()) {
        engine::Object* o = stack.back();
        stack.pop_back();
        for (engine::Transform* child : o->transform().children())
            stack.push_back(&child->object());
        if (auto* line = o->GetComponent<engine::LineRenderer>()) lines_.push_back(line);
        engine::Transform* parent = o->transform().parent();
        // The label is searched from the parent down, so a label that is a sibling of the model is
        // found too. A root object has no parent and gets no label.
        engine::TextMeshLabel* label = parent ? LabelUnder(parent->object()) : nullptr;
        if (auto* figure = o->GetComponent<engine::StickFigureRenderer>()) {
            drawn_.push_back({Kind::Figure, figure, label});
            continue;
        }
        auto* mesh = o->GetComponent<engine::MeshRenderer>();
        if (!mesh) continue;
        const std::string& m = mesh->mesh;
        if (m == "gate")
            drawn_.push_back({Kind::Gate, mesh, label});
        else if (m == "diamond")
            drawn_.push_back({Kind::Diamond, mesh, nullptr});
        else if (StartsWith(m, "blade") && parent && parent->object().GetComponent<engine::Rope>())
            drawn_.push_back({Kind::Blade, mesh, nullptr}); // the runner's: a rope runs from it
    }
    camera_ = engine::Camera::Main(scene);
    indexedObjects_ = scene.objectCount();
}

// Maps clip coordinates to pixels with y growing downwards: on a screen 800 wide, x/w = 0.5 gives
// 0.75 * 800 = 600. The scale is the pixel distance to a second point one unit higher in the
// world. Returns false at or behind the eye, where the division by w has no meaning, and also off
// the screen, but in that case the outputs are already filled in.
bool ScreenReader::Project(const engine::Vec3& world, bot::Point& out, float& pixelsPerUnit) const {
    const engine::Vec4 a = viewProjection_ * engine::Vec4(world, 1.0f);
    const engine::Vec4 b = viewProjection_ * engine::Vec4(world + cameraUp_, 1.0f);
    if (a.w <= 1e-4f || b.w <= 1e-4f) return false;
    out.x = (a.x / a.w * 0.5f + 0.5f) * screen_.x;
    out.y = (0.5f - a.y / a.w * 0.5f) * screen_.y;
    const float bx = (b.x / b.w * 0.5f + 0.5f) * screen_.x;
    const float by = (0.5f - b.y / b.w * 0.5f) * screen_.y;
    pixelsPerUnit = std::sqrt((bx - out.x) * (bx - out.x) + (by - out.y) * (by - out.y));
    return out.x >= 0.0f && out.x <= screen_.x && out.y >= 0.0f && out.y <= screen_.y;
}

void ScreenReader::Read(bot::Screen& out, bool withInterface) {
    out.runnerSeen = false;
    out.blades.clear();
    out.enemies.clear();
    out.gates.clear();
    out.diamonds.clear();
    out.aimLineShown = false;
    // Without the interface, the buttons, texts and images of the previous reading stay in out.
    if (withInterface) {
        out.buttons.clear();
        out.texts.clear();
        out.images.clear();
    }
    engine::Scene* scene = engine::SceneManager::activeScene();
    if (!scene) return;
    ReleaseWatch& watch = scene->System<ReleaseWatch>();
    // The count alone is not enough: if 3 of 50 objects are released and 3 created, it is 50
    // again, but released has grown by 3 and the old pointers must go.
    if (scene != scene_ || scene->objectCount() != indexedObjects_ || watch.released != seenReleases_) {
        scene_ = scene;
        seenReleases_ = watch.released;
        Reindex(*scene);
    }
    screen_ = engine::Input::screenSize();
    out.width = screen_.x;
    out.height = screen_.y;

    engine::Camera* camera = camera_;
    if (!camera || !camera->isActiveAndEnabled()) return;
    const engine::Transform& t = camera->transform();
    const engine::Quat q = t.rotation();
    // The camera's frame is built from its unit axes and position only, so a scaled transform does
    // not distort the view.
    engine::Mat4 world(1.0f);
    world[0] = engine::Vec4(glm::normalize(q * engine::kRight), 0.0f);
    world[1] = engine::Vec4(glm::normalize(q * engine::kUp), 0.0f);
    world[2] = engine::Vec4(glm::normalize(q * engine::kForward), 0.0f);
    world[3] = engine::Vec4(t.position(), 1.0f);
    // The z flip turns the engine's forward axis into the negative z that glm::perspective looks
    // along by default: a point 5 units ahead gets z = -5 and so w = 5, which passes Project's
    // test.
    const engine::Mat4 view =
        glm::scale(engine::Mat4(1.0f), engine::Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
    const float aspect = screen_.y > 0.0f ? screen_.x / screen_.y : 1.0f;
    // The limits keep the depth range from being empty: near and far both at 0.3 give a far plane
    // of 0.4.
    const engine::Mat4 projection =
        glm::perspective(glm::radians(camera->fieldOfView), aspect, std::max(camera->nearClip, 0.01f),
                         std::max(camera->farClip, camera->nearClip + 0.1f));
    viewProjection_ = projection * view;
    cameraUp_ = engine::kUp;

    ReadLevel(out);
    if (withInterface) ReadInterface(*scene, out);
}

void ScreenReader::ReadLevel(bot::Screen& out) {
    // Below any possible scale, so the first unlabelled figure is always accepted and later ones
    // must look larger to replace it.
    float runnerScale = -1.0f;
    for (const Drawn& d : drawn_) {
        if (!Shown(d.renderer)) continue;
        engine::Object& o = d.renderer->object();
        bot::Seen seen;
        if (!Project(o.transform().position(), seen.at, seen.pixelsPerUnit)) continue;
        // A hidden label counts as none, which decides below whether a figure is an enemy and
        // whether a gate is reported.
        engine::TextMeshLabel* label = Shown(d.label) ? d.label : nullptr;
        switch (d.kind) {
        case Kind::Figure: {
            if (label) {
                bot::SeenEnemy e;
                static_cast<bot::Seen&>(e) = seen;
                e.label = label->text;
                out.enemies.push_back(std::move(e));
            } else if (seen.pixelsPerUnit > runnerScale) { // the unlabelled figure nearest the eye
                runnerScale = seen.pixelsPerUnit;
                out.runner = seen;
                out.runnerSeen = true;
            }
            break;
        }
        case Kind::Gate: {
            if (!label) break; // a gate already taken shows no label
            bot::SeenGate g;
            static_cast<bot::Seen&>(g) = seen;
            g.label = label->text;
            out.gates.push_back(std::move(g));
            break;
        }
        case Kind::Diamond:
            // A diamond shrunk to almost nothing is still an enabled renderer, so its size is
            // checked as well.
            if (o.transform().lossyScale().y > 0.05f) out.diamonds.push_back(seen);
            break;
        case Kind::Blade:
            out.blades.push_back(seen);
            break;
        }
    }
    for (engine::LineRenderer* line : lines_) {
        if (!Shown(line) || line->positionCount() < 2) continue;
        const engine::Vec3 a = line->GetPosition(0), b = line->GetPosition(line->positionCount() - 1);
        if (glm::length(b - a) < 1e-3f) continue; // collapsed onto the runner: not drawn
        if (!Project(a, out.aimFrom, out.aimFromPixelsPerUnit)) continue;
        // The result is ignored on purpose of the far end: a line may run past the screen's edge,
        // and its end then has coordinates outside the screen. Only the start must be visible.
        Project(b, out.aimTo, out.aimToPixelsPerUnit);
        out.aimLineShown = true;
    }
}

void ScreenReader::ReadInterface(engine::Scene& scene, bot::Screen& out) {
    scene.System<engine::ui::UiSystem>().CollectDrawList(scene, *uiItems_);
    for (const engine::ui::UiDrawItem& item : *uiItems_) {
        if (item.alpha <= 0.01f) continue;
        const engine::ui::Graphic* g = item.graphic;
        engine::Object& o = const_cast<engine::ui::Graphic*>(g)->object();
        const bot::Rect rect{item.rect.x, item.rect.y, item.rect.width, item.rect.height};
        // A graphic belongs to the nearest button at or above it. Under an unusable button it is
        // treated as loose text or a loose picture, so the button itself is not offered.
        engine::ui::Button* button = o.GetComponentInParent<engine::ui::Button>();
        if (button && !button->usable()) button = nullptr;
        bot::SeenButton* into = nullptr;
        if (button) {
            // The rectangle is the button's own, not the graphic's, so a background and a caption
            // of different sizes lead to the same entry. Exact comparison works because the same
            // button yields the same numbers within one reading.
            const engine::ui::ScreenRect r = engine::ui::ScreenRectOf(button->object());
            for (bot::SeenButton& b : out.buttons)
                if (b.rect.x == r.x && b.rect.y == r.y && b.rect.width == r.width &&
                    b.rect.height == r.height)
                    into = &b;
            if (!into) {
                out.buttons.push_back({{r.x, r.y, r.width, r.height}, {}, {}});
                // This pointer is valid only until the next push_back on buttons, so it is looked
                // up again for each item.
                into = &out.buttons.back();
            }
        }
        if (const auto* text = dynamic_cast<const engine::ui::Text*>(g)) {
            if (text->color.a <= 0.01f || text->text.empty()) continue;
            if (into)
                into->texts.push_back(text->text);
            else
                out.texts.push_back({rect, text->text});
        } else if (const auto* image = dynamic_cast<const engine::ui::Image*>(g)) {
            if (image->sprite.empty()) continue;
            if (into)
                into->sprites.push_back(image->sprite);
            else
                out.images.push_back({rect, image->sprite});
        }
    }
}

} // namespace balance
