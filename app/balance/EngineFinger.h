// The bot's finger on the engine's input layer: down, move and up of the primary pointer, in the
// pixels the input reports. This is the only way the bot reaches the game.
#pragma once

#include "app/balance/bot/Finger.h"

namespace balance {

class EngineFinger : public bot::Finger {
public:
    void Down(bot::Point at) override;
    void Move(bot::Point to) override;
    void Up() override;
};

} // namespace balance
