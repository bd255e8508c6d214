/*
 * Presses a bound button by name the way a tap would, and installs the two callbacks through which
 * input and scripted presses reach the user interface. Both callbacks try SceneManager's scenes in
 * list order and stop at the first success. Within a scene, candidates are collected from the
 * roots and each is checked against the UiSystem's hit test before it is clicked.
 */
#include "engine/ui/UiHooks.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PressHook.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

bool PressBoundOperation(Scene& scene, const std::string& typeName, const std::string& opName,
                         std::string& error) {
    const std::string name = typeName + "." + opName;
    std::vector<Button*> buttons;
    for (Object* root : scene.roots())
        root->GetComponentsInChildren<Button>(buttons);

    UiSystem& ui = scene.System<UiSystem>();
    bool anyBound = false;
    std::string coveredBy;
    // Topmost first: a later button in draw order would take the tap.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        Button* b = *it;
        if (!b->BoundTo(typeName, opName)) continue;
        anyBound = true;
        if (!b->usable()) continue;
        const Canvas* canvas = FindCanvas(b->object());
        if (!canvas || canvas->mode != CanvasMode::Screen) continue;
        // A finger at the centre: something else on top would take the tap instead. A button
        // without any element that takes taps there (no graphic, zero size) is still pressed.
        const Vec2 centre = ScreenRectOf(b->object()).center();
        // The graphic hit may be a child of the button, such as its label, so the button that
        // would receive the tap is compared and not the graphic itself.
        if (Graphic* hit = ui.HitTest(scene, centre)) {
            Button* target = ui.ButtonAt(scene, centre);
            if (target != b) {
                // Each further covered candidate overwrites this, so the error names what covers
                // the last one tried.
                coveredBy = hit->object().path();
                continue;
            }
        }
        // A click runs the bound operations, which may change the scene, so the collected pointers
        // are not used after it.
        b->Click();
        return true;
    }
    if (!anyBound)
        error = "no active control is bound to " + name;
    else if (!coveredBy.empty())
        error = "the control bound to " + name + " is covered by " + coveredBy;
    else
        error = "the control bound to " + name + " is not visible and interactable";
    return false;
}

void InstallInputHooks() {
    Input::SetUiHitTest([](Vec2 point) {
        for (Scene* scene : SceneManager::scenes())
            if (scene->System<UiSystem>().PointerHitTest(*scene, point)) return true;
        return false;
    });
    SetPressHandler([](const std::string& type, const std::string& op, std::string& error) {
        const auto& scenes = SceneManager::scenes();
        if (scenes.empty()) {
            error = "no scene is running";
            return false;
        }
        std::string first;
        for (Scene* scene : scenes) {
            if (PressBoundOperation(*scene, type, op, error)) return true;
            // Every failed scene overwrites error, so the first scene's reason is saved and given
            // back when none succeeds.
            if (first.empty()) first = error;
        }
        error = first;
        return false;
    });
}

} // namespace engine::ui
