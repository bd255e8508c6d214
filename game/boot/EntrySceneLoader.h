// EntrySceneLoader: the boot scene's one component. It colours the background and the footer,
// fades the logo in, loads the named scene in the background with its activation held back while
// the footer counts the progress, shows the finished message, then after a pause (or the first key
// or touch, when authored so) fades the logo out and lets the loaded scene take over.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/scene/Component.h"

namespace engine {
class SceneLoadOperation;
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace Korvel::Framework::Utility::Scenes {

class EntrySceneLoader : public engine::Component {
    TB_COMPONENT(EntrySceneLoader)
public:
    std::string strSceneNameToLoad;
    std::string strLoadingFinishedMessage;
    std::string strLoadingFinishedMessageId; // its string table id: the table's text is shown instead
    engine::Color colBackground{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color colFooterNotificationText{1.0f, 1.0f, 1.0f, 1.0f};
    bool bRequireUserInputAfterLoading = false;
    float fWaitDurationAfterLoading = 1.0f;
    float fLogoFadeOutDuration = 1.0f;
    engine::ui::Image* imgBackground = nullptr;
    engine::Transform* trLogo = nullptr;
    engine::ui::Text* textFooterNotification = nullptr;

    static void DescribeFields(engine::Fields<EntrySceneLoader>& f);

    void OnFirstFrame() override;

    // The background load, once started (tests read its progress).
    const engine::SceneLoadOperation* loadOperation() const { return load_.get(); }

private:
    engine::ui::Image* LogoImage() const;
    void SetFooter(const std::string& text);
    engine::Sequence AnimateLogoInOut(bool bIn);
    engine::Sequence SceneLoad();

    std::shared_ptr<engine::SceneLoadOperation> load_;
};

} // namespace Korvel::Framework::Utility::Scenes
