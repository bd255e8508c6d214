// How the bot acts: one finger on the glass, in screen pixels. A tap on a button is a finger going
// down and up at the button's place; a drag is the finger moving while down.
#pragma once

#include "app/balance/bot/Screen.h"

namespace bot {

class Finger {
public:
    virtual ~Finger() = default;
    virtual void Down(Point at) = 0;
    virtual void Move(Point to) = 0;
    virtual void Up() = 0;
};

} // namespace bot
