/*
 * Flips the player's answer about sharing play data and labels the button with the result.
 */
#include "game/ui/TelemetrySettingButton.h"

#include "engine/analytics/TelemetryConsent.h"
#include "engine/data/Codecs.h"
#include "engine/ui/Operations.h"
#include "engine/ui/Text.h"

namespace Korvel {

void TelemetrySettingButton::DescribeFields(engine::Fields<TelemetrySettingButton>& f) {
    f.Field("label", &TelemetrySettingButton::label);
    f.Field("onText", &TelemetrySettingButton::onText);
    f.Field("offText", &TelemetrySettingButton::offText);
}

void TelemetrySettingButton::OnActivate() {
    ShowAnswer();
}

void TelemetrySettingButton::ToggleSharing() {
    // The new answer is the opposite of granted(), so a tap while sharing is not granted always
    // sends yes.
    engine::TelemetryConsent::Answer(!engine::TelemetryConsent::granted());
    ShowAnswer();
}

void TelemetrySettingButton::ShowAnswer() {
    // Read back from granted() instead of from the value just sent, so the label shows the answer
    // that is in force.
    if (label) label->SetLocalized(engine::TelemetryConsent::granted() ? onText : offText);
}

TB_REGISTER_COMPONENT(TelemetrySettingButton, 0)
TB_BIND_OPERATION(TelemetrySettingButton, ToggleSharing)

} // namespace Korvel
