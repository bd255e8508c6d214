/*
 * Turns a kind of player into the numbers the bot plays by, and kinds into names and back; parsing
 * compares against PolicyName, so both directions share one spelling.
 */
#include "app/balance/bot/Policy.h"

namespace bot {

Policy PolicyFor(PolicyKind kind) {
    // Fields a case leaves alone keep their defaults: reactionNoise stays 0.3 for all three kinds,
    // so a novice's 0.25 s reaction falls between 0.175 and 0.325 s.
    Policy p;
    p.kind = kind;
    switch (kind) {
    case PolicyKind::Novice:
        p.reaction = 0.25f;
        p.holdSeconds = 1.0f;
        p.holdNoise = 0.3f;
        p.tapInterval = 0.6f;
        break;
    case PolicyKind::Casual:
        p.reaction = 0.15f;
        p.reachError = 0.2f;
        p.tapInterval = 0.4f;
        break;
    case PolicyKind::Expert:
        p.reaction = 0.08f;
        p.reachError = 0.05f;
        p.tapInterval = 0.25f;
        break;
    }
    return p;
}

std::string_view PolicyName(PolicyKind kind) {
    switch (kind) {
    case PolicyKind::Novice:
        return "novice";
    case PolicyKind::Casual:
        return "casual";
    case PolicyKind::Expert:
        return "expert";
    }
    return "novice";
}

std::optional<PolicyKind> ParsePolicy(std::string_view name) {
    for (PolicyKind k : {PolicyKind::Novice, PolicyKind::Casual, PolicyKind::Expert})
        if (PolicyName(k) == name) return k;
    return std::nullopt;
}

} // namespace bot
