/*
 * Turns a kind of player into the numbers and the text name that stand for it, and reads such a
 * name back. PolicyFor fills a fresh Policy by kind, while ParsePolicy has no table of its own and
 * compares against PolicyName over the list in AllPolicies. A new kind therefore has to be added
 * to the enum, to PolicyName and to AllPolicies before its name can be parsed.
 */
#include "app/balance/bot/Policy.h"

namespace bot {

Policy PolicyFor(PolicyKind kind) {
    Policy p;
    p.kind = kind;
    switch (kind) {
    case PolicyKind::Novice:
        p.reaction = 0.25f;
        p.holdSeconds = 1.0f;
        p.holdNoise = 0.3f;
        p.tapInterval = 0.6f;
        break;
    // Fields not set in a case keep the struct's defaults, so a casual player still carries
    // holdSeconds 1.0 and reactionNoise 0.3.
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
    default: // first-timers: their patterns are their own (FirstTimer.cpp)
        p.reaction = 0.4f;
        p.tapInterval = 0.6f;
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
    case PolicyKind::Tapper:
        return "tapper";
    case PolicyKind::Spammer:
        return "spammer";
    case PolicyKind::Holder:
        return "holder";
    case PolicyKind::Late:
        return "late";
    case PolicyKind::Rhythm:
        return "rhythm";
    case PolicyKind::Wild:
        return "wild";
    }
    return "novice";
}

// The match is exact, case included: "expert" gives Expert, "Expert" gives nullopt.
std::optional<PolicyKind> ParsePolicy(std::string_view name) {
    for (PolicyKind k : AllPolicies())
        if (PolicyName(k) == name) return k;
    return std::nullopt;
}

bool IsFirstTimer(PolicyKind kind) {
    // Decided by exclusion, so a kind added to the enum counts as a first-timer until it is named
    // here; FirstTimerPolicies is a separate list that must agree.
    return kind != PolicyKind::Novice && kind != PolicyKind::Casual && kind != PolicyKind::Expert;
}

const std::vector<PolicyKind>& AllPolicies() {
    static const std::vector<PolicyKind> all{PolicyKind::Novice, PolicyKind::Casual,  PolicyKind::Expert,
                                             PolicyKind::Tapper, PolicyKind::Spammer, PolicyKind::Holder,
                                             PolicyKind::Late,   PolicyKind::Rhythm,  PolicyKind::Wild};
    return all;
}

const std::vector<PolicyKind>& FirstTimerPolicies() {
    static const std::vector<PolicyKind> firstTimers{PolicyKind::Tapper, PolicyKind::Spammer,
                                                     PolicyKind::Holder, PolicyKind::Late,
                                                     PolicyKind::Rhythm, PolicyKind::Wild};
    return firstTimers;
}

} // namespace bot
