#include "game/feedback/HitFeedbackPlayer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/fx/Renderer.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/hub/GameMotor.h"
#include "game/storage/GameSettingsManager.h"

namespace Korvel {

TB_REGISTER_COMPONENT(HitFeedbackPlayer, 0)

void HitFeedbackPlayer::DescribeFields(engine::Fields<HitFeedbackPlayer>& f) {
    f.Field("numberTemplate", &HitFeedbackPlayer::numberTemplate);
    f.Field("poolSize", &HitFeedbackPlayer::poolSize);
    f.Field("rise", &HitFeedbackPlayer::rise);
    f.Field("numberDuration", &HitFeedbackPlayer::numberDuration);
    f.Field("numberHeight", &HitFeedbackPlayer::numberHeight);
    f.Field("killScale", &HitFeedbackPlayer::killScale);
    f.Field("hitColor", &HitFeedbackPlayer::hitColor);
    f.Field("killColor", &HitFeedbackPlayer::killColor);
    f.Field("flashColor", &HitFeedbackPlayer::flashColor);
    f.Field("flashDuration", &HitFeedbackPlayer::flashDuration);
}

void HitFeedbackPlayer::OnActivate() {
    Subscribe<&HitFeedbackPlayer::OnEnemyHit>(FeedbackEvents::OnEnemyHit());
    if (GameMotor* motor = GameMotor::Instance())
        Subscribe<&HitFeedbackPlayer::OnPrepareNewGame>(motor->OnPrepareNewGame);
}

void HitFeedbackPlayer::OnFirstFrame() {
    if (flashes_.empty()) {
        // Room for the renderers of a few enemies flashing at once, each with a few colours.
        constexpr size_t kFlashSlots = 16, kColors = 4;
        flashes_.resize(kFlashSlots);
        for (Flash& f : flashes_)
            f.block.Reserve(kColors + 1);
        scratch_.reserve(kFlashSlots); // an enemy's renderers
    }
    if (!numberTemplate || !numbers_.empty()) return;
    const int32_t count = std::clamp(poolSize, int32_t{1}, int32_t{64});
    numbers_.resize(static_cast<size_t>(count));
    for (Number& n : numbers_) {
        engine::Object& copy =
            scene().CreateCopy(*numberTemplate, transform().position(), engine::IdentityQuat(), &transform());
        n.label = copy.GetComponent<engine::TextMeshLabel>();
        if (n.label) {
            n.label->text.reserve(8);
            baseSize_ = n.label->fontSize;
        }
        copy.SetActive(false);
    }
}

void HitFeedbackPlayer::OnEnemyHit(const EnemyHit& hit) {
    ShowNumber(hit);
    if (hit.enemy && !GameSettingsManager::MotionReduced()) FlashBody(*hit.enemy);
}

void HitFeedbackPlayer::ShowNumber(const EnemyHit& hit) {
    if (numbers_.empty()) return;
    // With three copies the fourth hit takes the first one again, even if its number is still on
    // show.
    Number& n = numbers_[next_];
    next_ = (next_ + 1) % numbers_.size();
    if (!n.label) return;
    std::string text(1, '-'); // appended rather than "-" + ..., which GCC 12 at -O3 warns about wrongly
    text += std::to_string(hit.damage);
    n.label->SetText(std::move(text));
    n.color = hit.killed() ? killColor : hitColor;
    n.size = baseSize_ * (hit.killed() ? killScale : 1.0f);
    n.from = hit.position + engine::kUp * numberHeight;
    n.age = 0.0f;
    n.label->color = n.color;
    n.label->fontSize = n.size;
    n.label->transform().SetPosition(n.from);
    n.label->object().SetActive(true);
}

void HitFeedbackPlayer::FlashBody(engine::Object& enemy) {
    scratch_.clear();
    enemy.GetComponentsInChildren<engine::Renderer>(scratch_);
    for (engine::Renderer* r : scratch_) {
        auto same = [r](const Flash& f) { return f.renderer == r; };
        const auto active = flashes_.begin() + static_cast<std::ptrdiff_t>(flashing_);
        if (auto it = std::find_if(flashes_.begin(), active, same); it != active) {
            it->left = flashDuration; // already white: keep the saved colours, flash longer
            continue;
        }
        if (flashing_ == flashes_.size()) flashes_.emplace_back();
        Flash& f = flashes_[flashing_++];
        f.renderer = r;
        f.left = flashDuration;
        f.block = r->propertyBlock(); // into the slot's own storage
        f.block.SetColor("_Color", flashColor);
        r->SwapPropertyBlock(f.block); // the renderer shows white, the slot keeps its colours
    }
}

void HitFeedbackPlayer::OnFrame() {
    const float dt = engine::Time::deltaTime();
    for (Number& n : numbers_) {
        if (n.age < 0.0f || !n.label) continue;
        n.age += dt;
        const float t = numberDuration > 0.0f ? n.age / numberDuration : 1.0f;
        if (t >= 1.0f) {
            n.age = -1.0f;
            n.label->object().SetActive(false);
            continue;
        }
        // Climbs quickly then slows; fades over the second half of its life.
        const float climb = 1.0f - (1.0f - t) * (1.0f - t);
        n.label->transform().SetPosition(n.from + engine::kUp * (rise * climb));
        n.label->color.a = n.color.a * std::min(1.0f, 2.0f * (1.0f - t));
    }
    // A finished flash gives its renderer its colours back; the order of the rest does not matter.
    for (size_t i = 0; i < flashing_;) {
        Flash& f = flashes_[i];
        f.left -= dt;
        if (f.left > 0.0f) {
            ++i;
            continue;
        }
        f.renderer->SwapPropertyBlock(f.block);
        f.renderer = nullptr;
        // The slot, storage and all, goes back to the free ones.
        if (--flashing_ != i) std::swap(f, flashes_[flashing_]);
    }
}

void HitFeedbackPlayer::OnPrepareNewGame(bool) {
    // The level's enemies are about to go: nothing to restore.
    for (size_t i = 0; i < flashing_; ++i)
        flashes_[i].renderer = nullptr;
    flashing_ = 0;
    for (Number& n : numbers_) {
        n.age = -1.0f;
        if (n.label) n.label->object().SetActive(false);
    }
}

} // namespace Korvel
