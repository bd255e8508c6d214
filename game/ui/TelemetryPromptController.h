// TelemetryPromptController: the question the game asks once when it may send play data to the
// studio (an endpoint is set and the player decides, engine/analytics/TelemetryConsent.h): "Share
// anonymous play data to help improve the game?" with yes and no, over everything else until
// answered. When a crash recording of an earlier run waits, it asks about that next. The
// question's text is broken into lines to fit its box (the tables hold each question as one line).
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

namespace Korvel {

class TelemetryPromptController : public engine::Component {
    TB_COMPONENT(TelemetryPromptController)
public:
    engine::Object* prompt = nullptr;      // the overlay, shown while a question is open
    engine::ui::Text* question = nullptr;  // the question's label
    std::string askText = "telemetry.ask"; // string table ids
    std::string crashText = "telemetry.crash";
    int lineWidth = 24; // at most this many letters a line (a wide letter, CJK, counts two)

    static void DescribeFields(engine::Fields<TelemetryPromptController>& f);

    void OnFirstFrame() override;
    // Buttons.
    void Agree();
    void Decline();

    // text broken at spaces (or, in scripts without spaces, between letters) into lines of at most
    // width letters; a line never starts with closing punctuation.
    static std::string Wrapped(const std::string& text, int width);

private:
    void ShowNext();
    enum class Asking { Nothing, Consent, Crash };
    Asking asking_ = Asking::Nothing;
};

} // namespace Korvel
