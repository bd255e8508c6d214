// ViewLoadingController: the loading view's controller; it only logs when its view has finished
// showing or hiding.
#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {
class View;
}

namespace Korvel {

class ViewLoadingController : public engine::Component {
    TB_COMPONENT(ViewLoadingController)
public:
    engine::ui::View* view = nullptr;

    static void DescribeFields(engine::Fields<ViewLoadingController>& f);

    // Bound to the view's visibility callback.
    void OnVisibilityChanged(float f);
    void OnShow();
    void OnHide();
};

} // namespace Korvel
