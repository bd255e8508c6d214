#include "game/feedback/HitFeedbackPlayer.h"

#include <algorithm>
#include <string>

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
    flashes_.reserve(16);
}

void HitFeedbackPlayer::OnEnemyHit(const EnemyHit& hit) {
    ShowNumber(hit);
    if (hit.enemy && !GameSettingsManager::MotionReduced()) FlashBody(*hit.enemy);
}

void HitFeedbackPlayer::ShowNumber(const EnemyHit& hit) {
    if (numbers_.empty()) return;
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
        if (auto it = std::find_if(flashes_.begin(), flashes_.end(), same); it != flashes_.end()) {
            it->left = flashDuration; // already white: keep the saved colours, flash longer
            continue;
        }
        Flash f;
        f.renderer = r;
        f.saved = r->propertyBlock();
        f.left = flashDuration;
        engine::MaterialPropertyBlock white = f.saved;
        white.SetColor("_Color", flashColor);
        r->SetPropertyBlock(white);
        flashes_.push_back(std::move(f));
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
    for (size_t i = 0; i < flashes_.size();) {
        Flash& f = flashes_[i];
        f.left -= dt;
        if (f.left > 0.0f) {
            ++i;
            continue;
        }
        f.renderer->SetPropertyBlock(f.saved);
        f = std::move(flashes_.back());
        flashes_.pop_back();
    }
}

void HitFeedbackPlayer::OnPrepareNewGame(bool) {
    flashes_.clear(); // the level's enemies are about to go: nothing to restore
    for (Number& n : numbers_) {
        n.age = -1.0f;
        if (n.label) n.label->object().SetActive(false);
    }
}

} // namespace Korvel
