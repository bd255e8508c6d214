// What the bot sees: one frame of the screen as a player sees it, in pixels (origin top left, y
// down). Things in the level are reduced to where they stand on the screen, how large they look
// (pixels per world unit at their depth) and the text shown on or above them; the interface is the
// drawn buttons with the texts and pictures inside them, and the loose texts and pictures around.
//
// Nothing here is a number the game keeps hidden: enemy health is the label's text, upgrade prices
// are the buttons' texts, the blades are where their models are drawn.
#pragma once

#include <string>
#include <vector>

namespace bot {

struct Point {
    float x = 0.0f, y = 0.0f;
};

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    Point center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Point p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// A thing standing on the ground: its foot point and its apparent scale.
struct Seen {
    Point at;                   // where it meets the ground
    float pixelsPerUnit = 0.0f; // apparent size of one world unit at its depth
};

struct SeenEnemy : Seen {
    std::string label; // the number above its head, as drawn
};

struct SeenGate : Seen {
    std::string label; // "DAMAGE", "RANGE", ...
};

struct SeenText {
    Rect rect;
    std::string text;
};

struct SeenImage {
    Rect rect;
    std::string sprite;
};

// A drawn control that takes taps, with what is drawn inside it.
struct SeenButton {
    Rect rect;
    std::vector<std::string> texts;
    std::vector<std::string> sprites;
};

struct Screen {
    float width = 0.0f, height = 0.0f;

    bool runnerSeen = false;
    Seen runner;
    std::vector<Seen> blades; // every blade model drawn
    std::vector<SeenEnemy> enemies;
    std::vector<SeenGate> gates;
    std::vector<Seen> diamonds;
    bool aimLineShown = false;
    Point aimFrom, aimTo;                                         // the aim line's two ends
    float aimFromPixelsPerUnit = 0.0f, aimToPixelsPerUnit = 0.0f; // from the line's drawn width

    std::vector<SeenButton> buttons;
    std::vector<SeenText> texts;   // texts outside every button
    std::vector<SeenImage> images; // pictures outside every button
};

} // namespace bot
