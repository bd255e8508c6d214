#include "engine/fx/Camera.h"

#include <vector>

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

TB_REGISTER_COMPONENT(Camera, 0)

Camera* Camera::Main(Scene& scene) {
    std::vector<Camera*> cameras;
    for (Object* root : scene.roots())
        root->GetComponentsInChildren<Camera>(cameras);
    Camera* first = nullptr;
    for (Camera* c : cameras) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

} // namespace engine
