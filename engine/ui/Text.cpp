/*
 * Decides which string a label shows and takes it again when the language changes. The setters
 * record where the text comes from, and Refresh turns that record into the string, with a table id
 * taking precedence over a number or percentage. The locale revision remembered at each Refresh
 * tells OnActivate whether the string is out of date.
 */
#include "engine/ui/Text.h"

#include "engine/data/Codecs.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/locale/Locale.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/scene/Transform.h"

namespace engine::ui {

void Text::DescribeFields(Fields<Text>& f) {
    f.Field("text", &Text::text);
    f.Field("textId", &Text::textId);
    f.Field("textNumber", &Text::textNumber);
    f.Field("font", &Text::font);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    DescribeGraphic(f);
}

void Text::SetText(std::string value) {
    text = std::move(value);
    // With no id and a Literal source, Refresh finds nothing to do and leaves this string alone.
    textId.clear();
    source_ = Source::Literal;
}

void Text::SetLocalized(std::string id, int n) {
    textId = std::move(id);
    // Drops an earlier number or percentage, so an empty id keeps the present text instead of
    // bringing that number back.
    source_ = Source::Literal;
    textNumber = n;
    Refresh();
}

void Text::SetNumber(int64_t n) {
    textId.clear();
    source_ = Source::Number;
    n_ = n;
    Refresh();
}

void Text::SetPercent(int64_t n) {
    textId.clear();
    source_ = Source::Percent;
    n_ = n;
    Refresh();
}

void Text::Refresh() {
    revision_ = locale::Locale::revision();
    if (!textId.empty())
        text = locale::Locale::Format(textId, textNumber);
    else if (source_ == Source::Number)
        text = locale::Locale::Number(n_);
    else if (source_ == Source::Percent)
        text = locale::Locale::Percent(n_);
}

void Text::OnActivate() {
    if (revision_ != locale::Locale::revision()) Refresh();
}

namespace {

void RefreshTree(Object& object) {
    for (const auto& c : object.components()) {
        if (auto* t = dynamic_cast<Text*>(c.get()))
            t->Refresh();
        else if (auto* label = dynamic_cast<TextMeshLabel*>(c.get()))
            label->Refresh();
    }
    // Children are visited whether or not they are active, so inactive labels change language too.
    for (Transform* child : object.transform().children())
        RefreshTree(child->object());
}

} // namespace

void RefreshTexts() {
    for (Scene* scene : SceneManager::scenes()) {
        for (Object* root : scene->roots())
            RefreshTree(*root);
        for (Object* root : scene->templates())
            RefreshTree(*root);
    }
}

TB_REGISTER_COMPONENT(Text, 0)

} // namespace engine::ui
