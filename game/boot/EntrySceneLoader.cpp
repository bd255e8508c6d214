/*
 * Runs the boot screen as one coroutine, SceneLoad, which starts on the first frame if a scene is
 * named. It awaits the logo fades as nested sequences and polls the load once a frame to refresh
 * the footer. Activation is switched off right after the load starts and back on as the last step,
 * so the new scene cannot take over during the closing wait or fade.
 */
#include "game/boot/EntrySceneLoader.h"

#include "engine/data/Codecs.h"
#include "engine/input/Input.h"
#include "engine/locale/Locale.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneLoading.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Korvel::Framework::Utility::Scenes {

void EntrySceneLoader::DescribeFields(engine::Fields<EntrySceneLoader>& f) {
    f.Field("strSceneNameToLoad", &EntrySceneLoader::strSceneNameToLoad);
    f.Field("strLoadingFinishedMessage", &EntrySceneLoader::strLoadingFinishedMessage);
    f.Field("strLoadingFinishedMessageId", &EntrySceneLoader::strLoadingFinishedMessageId);
    f.Field("colBackground", &EntrySceneLoader::colBackground);
    f.Field("colFooterNotificationText", &EntrySceneLoader::colFooterNotificationText);
    f.Field("bRequireUserInputAfterLoading", &EntrySceneLoader::bRequireUserInputAfterLoading);
    f.Field("fWaitDurationAfterLoading", &EntrySceneLoader::fWaitDurationAfterLoading);
    f.Field("fLogoFadeOutDuration", &EntrySceneLoader::fLogoFadeOutDuration);
    f.Field("imgBackground", &EntrySceneLoader::imgBackground);
    f.Field("trLogo", &EntrySceneLoader::trLogo);
    f.Field("textFooterNotification", &EntrySceneLoader::textFooterNotification);
}

engine::ui::Image* EntrySceneLoader::LogoImage() const {
    return trLogo ? trLogo->object().GetComponent<engine::ui::Image>() : nullptr;
}

void EntrySceneLoader::SetFooter(const std::string& text) {
    if (textFooterNotification) textFooterNotification->SetText(text);
}

void EntrySceneLoader::OnFirstFrame() {
    // A fade of zero duration hides the logo at once, so the later fade-in starts from invisible.
    if (engine::ui::Image* logo = LogoImage()) logo->CrossFadeAlpha(0.0f, 0.0f);
    if (imgBackground) imgBackground->color = colBackground;
    if (textFooterNotification) textFooterNotification->color = colFooterNotificationText;
    if (!strSceneNameToLoad.empty()) StartSequence(SceneLoad());
}

engine::Sequence EntrySceneLoader::AnimateLogoInOut(bool bIn) {
    if (engine::ui::Image* logo = LogoImage()) logo->CrossFadeAlpha(bIn ? 1.0f : 0.0f, fLogoFadeOutDuration);
    // The wait runs even without a logo image, so the boot timing stays the same.
    co_await engine::Seconds(fLogoFadeOutDuration);
}

engine::Sequence EntrySceneLoader::SceneLoad() {
    co_await AnimateLogoInOut(true);

    load_ = engine::SceneManager::LoadSceneAsync(strSceneNameToLoad);
    load_->allowSceneActivation = false;

    while (!load_->isDone()) {
        const float progress = load_->progress();
        // The cast drops the fraction: a progress of 0.456 shows as 45 percent.
        SetFooter(engine::locale::Locale::Percent(static_cast<int>(progress * 100.0f)));
        // While activation is held, reaching kHeldProgress counts as finished, so the loop leaves
        // here instead of waiting for isDone. The footer then keeps the finished message, as
        // nothing later in the sequence writes to it.
        if (progress >= engine::SceneManager::kHeldProgress) {
            SetFooter(strLoadingFinishedMessageId.empty()
                          ? strLoadingFinishedMessage
                          : engine::locale::Locale::Text(strLoadingFinishedMessageId));
            break;
        }
        co_await engine::NextFrame();
    }

    // The input path waits a fixed second after the press and leaves the logo showing;
    // fWaitDurationAfterLoading and the fade-out apply only to the other path.
    if (bRequireUserInputAfterLoading) {
        co_await engine::Until([] { return engine::Input::anyKeyDown() || engine::Input::touchCount() > 0; });
        co_await engine::Seconds(1.0);
    } else {
        co_await engine::Seconds(fWaitDurationAfterLoading);
        co_await AnimateLogoInOut(false);
    }
    load_->allowSceneActivation = true;
}

TB_REGISTER_COMPONENT(EntrySceneLoader, 0)

} // namespace Korvel::Framework::Utility::Scenes
