/*
 * Asks one question at a time and moves on as each is answered. ShowNext picks the question from
 * TelemetryConsent, consent before crash, and keeps it in asking_; the two buttons send their
 * answer by that value and call ShowNext again, which hides the overlay once nothing is left to
 * ask. The line breaking stands apart from this flow and uses no member state: it splits the text
 * into letters and fills each line as far as the width allows.
 */
#include "game/ui/TelemetryPromptController.h"

#include <vector>

#include "engine/analytics/TelemetryConsent.h"
#include "engine/core/Utf8.h"
#include "engine/data/Codecs.h"
#include "engine/locale/Locale.h"
#include "engine/scene/Object.h"
#include "engine/ui/Operations.h"
#include "engine/ui/Text.h"

namespace Korvel {

namespace {

// A rough cut: each code point from the CJK radicals upwards counts as wide, which takes in kana,
// Hangul syllables and the full-width forms.
bool Wide(uint32_t cp) {
    return cp >= 0x2E80;
}

// Closing punctuation that must not begin a line (the CJK ones, and the Latin ones after a space,
// as French writes them).
bool Closing(uint32_t cp) {
    // The hexadecimal cases are the ideographic comma and full stop, the full-width question mark,
    // exclamation mark, comma and colon, and the right guillemet.
    switch (cp) {
    case 0x3001:
    case 0x3002:
    case 0xFF1F:
    case 0xFF01:
    case 0xFF0C:
    case 0xFF1A:
    case '?':
    case '!':
    case ':':
    case ',':
    case '.':
    case 0x00BB:
        return true;
    default:
        return false;
    }
}

// One code point with its original bytes, so lines are measured by cp and put together without
// encoding anything again.
struct Letter {
    std::string bytes;
    uint32_t cp;
};

} // namespace

void TelemetryPromptController::DescribeFields(engine::Fields<TelemetryPromptController>& f) {
    f.Field("prompt", &TelemetryPromptController::prompt);
    f.Field("question", &TelemetryPromptController::question);
    f.Field("askText", &TelemetryPromptController::askText);
    f.Field("crashText", &TelemetryPromptController::crashText);
    f.Field("lineWidth", &TelemetryPromptController::lineWidth);
}

std::string TelemetryPromptController::Wrapped(const std::string& text, int width) {
    std::vector<Letter> letters;
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        // NextCodepoint moves i past the letter it reads, which is why the loop has no step of its
        // own and from to i spans the letter's bytes.
        const uint32_t cp = engine::NextCodepoint(text, i);
        letters.push_back({text.substr(from, i - from), cp});
    }
    std::string out;
    size_t start = 0;
    while (start < letters.size()) {
        // The longest run from start within width, ending before a space or between wide letters.
        int used = 0;
        size_t end = start, lastBreak = start;
        // lastBreak is the index just past the line's last letter. With width 5, "ab cd ef" notes
        // breaks at 2 and 5, stops at the second space with used at 6, and gives "ab cd" and then
        // "ef".
        for (; end < letters.size(); ++end) {
            used += Wide(letters[end].cp) ? 2 : 1;
            if (used > width) break;
            if (end + 1 >= letters.size()) continue;
            const uint32_t next = letters[end + 1].cp;
            // Looks one letter past the space: in "oui ?" breaking there would put the question
            // mark at the start of the next line, so that space is not taken as a break.
            const bool beforeClosing =
                next == ' ' && end + 2 < letters.size() && Closing(letters[end + 2].cp);
            if (!Closing(next) && !beforeClosing && (next == ' ' || (Wide(letters[end].cp) && Wide(next))))
                lastBreak = end + 1;
        }
        // The rest of the text fits, so it is taken whole, whatever break was noted on the way.
        if (end >= letters.size()) lastBreak = letters.size();
        // With width 3, "abcdef" has no break and is cut after "abc". The start + 1 case is for a
        // first letter that is itself too wide, such as a wide one at width 1; without it the
        // outer loop would never advance.
        if (lastBreak == start) lastBreak = end > start ? end : start + 1; // one word longer than a line
        for (size_t i = start; i < lastBreak; ++i)
            out += letters[i].bytes;
        start = lastBreak;
        // Spaces at the break are dropped, and the newline is added only if letters remain, so
        // trailing spaces do not leave an empty last line.
        while (start < letters.size() && letters[start].cp == ' ')
            ++start;
        if (start < letters.size()) out += '\n';
    }
    return out;
}

void TelemetryPromptController::OnFirstFrame() {
    ShowNext();
}

void TelemetryPromptController::ShowNext() {
    asking_ = engine::TelemetryConsent::promptWanted()   ? Asking::Consent
              : engine::TelemetryConsent::crashWaiting() ? Asking::Crash
                                                         : Asking::Nothing;
    if (asking_ != Asking::Nothing && question)
        question->SetText(Wrapped(
            engine::locale::Locale::Text(asking_ == Asking::Consent ? askText : crashText), lineWidth));
    if (prompt) prompt->SetActive(asking_ != Asking::Nothing);
}

void TelemetryPromptController::Agree() {
    // asking_ stays the same until ShowNext, so at most one of these tests holds. The answer has
    // to go in first, because a question that is still wanted would just be shown again.
    if (asking_ == Asking::Consent) engine::TelemetryConsent::Answer(true);
    if (asking_ == Asking::Crash) engine::TelemetryConsent::AnswerCrash(true);
    ShowNext();
}

void TelemetryPromptController::Decline() {
    if (asking_ == Asking::Consent) engine::TelemetryConsent::Answer(false);
    if (asking_ == Asking::Crash) engine::TelemetryConsent::AnswerCrash(false);
    ShowNext();
}

TB_REGISTER_COMPONENT(TelemetryPromptController, 0)
TB_BIND_OPERATION(TelemetryPromptController, Agree)
TB_BIND_OPERATION(TelemetryPromptController, Decline)

} // namespace Korvel
