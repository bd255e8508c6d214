/*
 * Describes the camera's loadable fields and keeps a per-scene list of camera pointers, which
 * activation appends to, deactivation erases from and the main camera lookup searches in order.
 */
#include "engine/fx/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

TB_REGISTER_COMPONENT(Camera, 0)

void Camera::DescribeFields(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("nearClip", &Camera::nearClip);
    f.Field("farClip", &Camera::farClip);
    f.Field("clearColor", &Camera::clearColor);
}

namespace {

// The scene's active cameras in the order they were activated.
class ActiveCameras : public SceneSystem {
public:
    std::vector<Camera*> cameras;
};

} // namespace

void Camera::OnActivate() {
    scene().System<ActiveCameras>().cameras.push_back(this);
}

void Camera::OnDeactivate() {
    // Erasing keeps the order of the rest, which the lookup's tie-breaking relies on.
    if (auto* list = scene().FindSystem<ActiveCameras>()) std::erase(list->cameras, this);
}

Camera* Camera::Main(const Scene& scene) {
    const auto* list = scene.FindSystem<ActiveCameras>();
    if (!list) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : list->cameras) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().CompareTag("MainCamera")) return c;
        // Only the earliest usable camera is kept as the fallback, and the loop goes on: untagged
        // A followed by tagged B still returns B.
        if (!first) first = c;
    }
    return first;
}

} // namespace engine
