// The UI's answers to the platform: whether a screen point is over the interface (the input's hit
// test) and the runner's scripted "press TYPE.OP", both over the scenes SceneManager runs.
#pragma once

#include <string>

#include "engine/scene/Forward.h"

namespace engine::ui {

// Taps the visible, interactable button bound to operation op of component type typeName, as a
// finger at the button's centre would: its bound operations run at once. Fails, filling error, when
// no such button is active, when every one is hidden or not interactable, or when another element
// covers its centre.
bool PressBoundOperation(Scene& scene, const std::string& typeName, const std::string& opName,
                         std::string& error);

// Installs Input's UI hit test and the press handler, both over SceneManager's scenes. Call after
// Input::Reset() (which removes the hit test).
void InstallInputHooks();

} // namespace engine::ui
