// Every key of the game against an empty store: each reader returns the key's default without
// writing it, and each writer writes exactly its key with its kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

using engine::StoreKind;

// Checks the stored keys through the classes that own them. A table gives each key its kind, its
// default as text, a reader and a writer. Two tests walk that table and build a new scene for each
// row, start it, empty the store and then run one lambda, so whatever the store lists afterwards
// came from that lambda. The last test uses no table: it runs start-up and the first frames and
// expects the store to stay empty.
struct KeyCase {
    const char* key;
    StoreKind kind;
    // Reads the key through its owner and returns the value as text.
    std::function<std::string(testing::FlowScene&)> read;
    std::string expectedDefault;
    // Writes the key through its owner.
    std::function<void(testing::FlowScene&)> write;
};

// Readers return different types, so these overloads turn the values into text that one string
// comparison can handle.
std::string Text(int v) {
    return std::to_string(v);
}
// The result has six decimals, so 0.0f becomes "0.000000". The float row builds its default with
// this same function, because a plain "0" would not match.
std::string Text(float v) {
    return std::to_string(v);
}

// Reads and writes of the upgrade levels, the gauntlet best and the finish view's picture go through
// their owners' stored keys; the owners outside this folder read them with these defaults.
std::vector<KeyCase> AllKeys() {
    using F = testing::FlowScene;
    // The defaults are written out by hand, so a default changed in the game fails here. Writers
    // are picked to store something even where the value stays the same: the gems and coins rows
    // add 0 and still expect the key to appear.
    return {
        {"diamond", StoreKind::Int,
         [](F& f) {
             // The total is a field of the controller, so a new game is prepared to refill it from
             // the emptied store before it is read.
             f.motor->PrepareNewGame(false);
             return Text(f.controller->totalDiamondAmount);
         },
         "0", [](F& f) { f.controller->SpendDiamond(1); }},
        {"DamageLevel", StoreKind::Int,
         [](F& f) {
             // The level is a field too; SetStats reloads it after the wipe.
             f.upgrades->SetStats();
             return Text(f.upgrades->damageLevel);
         },
         "1",
         [](F& f) {
             // A purchase needs diamonds. The first level costs 10, so exactly 10 are stored, and
             // preparing a new game brings them into the controller before the upgrade is bought.
             f.store.SetInt("diamond", 10);
             f.motor->PrepareNewGame(false);
             f.upgrades->UpgradeAndSaveDamage();
             // The seeded diamonds would count as a second entry, so they are removed and the
             // level is the one key left.
             f.store.DeleteKey("diamond");
         }},
        {"IncomeLevel", StoreKind::Int,
         [](F& f) {
             f.upgrades->SetStats();
             return Text(f.upgrades->incomeLevel);
         },
         "1",
         [](F& f) {
             f.store.SetInt("diamond", 10);
             f.motor->PrepareNewGame(false);
             f.upgrades->UpgradeAndSaveIncome();
             f.store.DeleteKey("diamond");
         }},
        {"MaxThrowLevel", StoreKind::Int,
         [](F& f) {
             f.upgrades->SetStats();
             return Text(f.upgrades->maxThrowLevel);
         },
         "1",
         [](F& f) {
             f.store.SetInt("diamond", 10);
             f.motor->PrepareNewGame(false);
             f.upgrades->UpgradeAndSaveMaxThrow();
             f.store.DeleteKey("diamond");
             // Buying a throw level stores this flag along with the level. This row is about the
             // level, so the flag is dropped; the next row does the reverse.
             f.store.DeleteKey("bIsMaxRange");
         }},
        {"bIsMaxRange", StoreKind::Int,
         [](F& f) {
             f.upgrades->SetStats();
             // The flag is a bool in memory but an integer in the store, so it is compared as 1 or
             // 0.
             return Text(f.upgrades->bIsMaxRange ? 1 : 0);
         },
         "0",
         [](F& f) {
             f.store.SetInt("diamond", 10);
             f.motor->PrepareNewGame(false);
             f.upgrades->UpgradeAndSaveMaxThrow();
             f.store.DeleteKey("diamond");
             f.store.DeleteKey("MaxThrowLevel");
         }},
        {"Stats_MaxFinishedLevel", StoreKind::Int, [](F& f) { return Text(f.stats->GetMaxFinishedLevel()); },
         "0", [](F& f) { f.stats->SetMaxFinishedLevel(2); }},
        {"Stats_LastFinishedLevel", StoreKind::Int,
         [](F& f) { return Text(f.stats->GetLastFinishedLevel()); }, "0",
         [](F& f) { f.stats->SetLastFinishedLevel(2); }},
        {"Stats_Highscore", StoreKind::Int, [](F& f) { return Text(f.stats->GetHighscore()); }, "0",
         [](F& f) { f.stats->UpdateIfHighscore(5); }},
        {"Stats_PlayedGamesCount", StoreKind::Int, [](F& f) { return Text(f.stats->GetPlayedGamesCount()); },
         "0", [](F& f) { f.stats->IncreasePlayedGamesCount(); }},
        {"Stats_TotalPlayDuration", StoreKind::Float,
         [](F& f) { return Text(f.stats->GetTotalPlayDuration()); }, Text(0.0f),
         [](F& f) { f.stats->IncreaseTotalPlayDuration(1.5f); }},
        {"Stats_TutorialPlayed", StoreKind::Int, [](F& f) { return Text(f.stats->GetTutorialPlayed()); }, "0",
         [](F& f) { f.stats->SetTutorialPlayed(1); }},
        {"Stats_MaxUnlockedMilestone", StoreKind::Int,
         [](F& f) { return Text(f.stats->GetMaxUnlockedMilestone()); }, "3",
         [](F& f) { f.stats->IncreaseMaxUnlockedMilestone(); }},
        {"GemsCount", StoreKind::Int, [](F& f) { return Text(f.inventory->GetGemsCount()); }, "0",
         [](F& f) { f.inventory->IncreaseGemsCount(0); }},
        {"CoinsCount", StoreKind::Int, [](F& f) { return Text(f.inventory->GetCoinsCount()); }, "0",
         [](F& f) { f.inventory->IncreaseCoinsCount(0); }},
        {"MusicEnabled", StoreKind::Int, [](F& f) { return Text(f.settings->GetMusicIsEnabled()); }, "1",
         [](F& f) { f.settings->SetMusicIsEnabled(0); }},
        {"SfxEnabled", StoreKind::Int, [](F& f) { return Text(f.settings->GetSoundFxIsEnabled()); }, "1",
         [](F& f) { f.settings->SetSoundFxIsEnabled(0); }},
        {"VibrationEnabled", StoreKind::Int, [](F& f) { return Text(f.settings->GetVibrationIsEnabled()); },
         "1", [](F& f) { f.settings->SetVibrationIsEnabled(0); }},
        {"RemainderEnabled", StoreKind::Int, [](F& f) { return Text(f.settings->GetRemainderIsEnabled()); },
         "1", [](F& f) { f.settings->SetRemainderIsEnabled(0); }},
        {"UsageAgreementAccepted", StoreKind::Int,
         [](F& f) { return Text(f.settings->GetUsageAgreementAccepted()); }, "0",
         [](F& f) { f.settings->SetUsageAgreementAccepted(1); }},
        {"PlayerName", StoreKind::String, [](F& f) { return f.settings->GetPlayerName(); }, "Player",
         [](F& f) { f.settings->SetPlayerName("Ada"); }},
    };
}

TEST(StorageTableTest, EveryReaderReturnsItsDefaultWithoutWriting) {
    for (const KeyCase& c : AllKeys()) {
        testing::FlowScene flow;
        flow.Start();
        // The wipe comes after Start, so the reader meets missing keys whatever start-up did.
        flow.store.DeleteAll();
        EXPECT_EQ(c.read(flow), c.expectedDefault) << c.key;
        // Each stray entry is reported by name, which tells which key the reader wrote.
        for (const engine::StoreEntry& e : flow.store.List())
            ADD_FAILURE() << c.key << ": reading wrote " << e.key;
    }
}

TEST(StorageTableTest, EveryWriterWritesExactlyItsKeyWithItsKind) {
    for (const KeyCase& c : AllKeys()) {
        testing::FlowScene flow;
        flow.Start();
        flow.store.DeleteAll();
        c.write(flow);
        const std::vector<engine::StoreEntry> entries = flow.store.List();
        // This has to stop the test, since the next lines index the first entry and the list may
        // be empty. It also means that rows after a failing one are not tried.
        ASSERT_EQ(entries.size(), 1u) << c.key;
        EXPECT_EQ(entries[0].key, c.key);
        EXPECT_EQ(entries[0].kind, c.kind) << c.key;
    }
}

TEST(StorageTableTest, NothingIsWrittenAtStartUpOrByTheFirstGame) {
    testing::FlowScene flow;
    flow.Start();
    // Two frames are run because the first game begins on a frame after Start, not inside it.
    flow.Frame();
    flow.Frame();
    EXPECT_TRUE(flow.store.List().empty());
}

} // namespace
} // namespace Korvel
