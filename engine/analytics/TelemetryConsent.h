// What the game knows of sharing play data with the studio's collector: whether the player decides
// (an endpoint is configured and the run did not come with the operator's consent), the player's
// stored answer, and whether a crash recording of an earlier run waits for the player's answer.
// The game's prompt and settings button read and answer through here; the app layer's telemetry
// client makes the offer and hears the answers. The offer is kept in the key-value store, written
// before the run's first frame, so that a recording of the run (which starts with the store) plays
// back with the same prompt and button. Nothing here sends anything or writes to the log or trace.
#pragma once

namespace engine {

// The app layer's side: told each answer as the player gives it.
class TelemetryConsentListener {
public:
    virtual ~TelemetryConsentListener() = default;
    virtual void ConsentAnswered(bool share) = 0;
    virtual void CrashAnswered(bool send) = 0;
};

class TelemetryConsent {
public:
    // The player's answer: 1 yes, 0 no, absent: not asked yet.
    static constexpr const char* kStoreKey = "Settings_TelemetryConsent";
    // The offer of this run (1, or absent) and a crash recording waiting for an answer (1, or absent).
    static constexpr const char* kOfferedKey = "Telemetry_Offered";
    static constexpr const char* kCrashKey = "Telemetry_CrashWaiting";

    // The client's offer for this run (stored), and who hears the answers.
    static void Offer(bool playerDecides, bool crashWaiting, TelemetryConsentListener* listener);
    // A run without an endpoint: no offer is left in the store from an earlier one.
    static void Withdraw();

    // The player decides in this run (the prompt and the settings button are shown).
    static bool offered();
    // Offered, and the store holds no answer yet: the prompt is wanted.
    static bool promptWanted();
    // The stored answer is yes.
    static bool granted();
    // Stores the answer and tells the client.
    static void Answer(bool share);

    // A crash recording of an earlier run waits for the player's answer.
    static bool crashWaiting();
    static void AnswerCrash(bool send);

    static void Reset();
};

} // namespace engine
