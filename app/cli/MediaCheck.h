// Decoding of the authored pictures and sounds for `validate`, as the game will decode them but
// without a window, GL or audio device: a sprite PNG (and no larger than the sprite atlas), a
// PCM WAV file.
#pragma once

#include <string>

// True when the file decodes; else error says why ("not a picture that can be read (bad png sig)").
bool CheckImageFile(const std::string& path, std::string& error);
bool CheckSoundFile(const std::string& path, std::string& error);
