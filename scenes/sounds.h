#pragma once
// The game's sounds, made by the synthesiser from recipes. Each clip is made once per
// run and shared; clips are named after the field they fill ("buttonsound",
// "nobullet"), with the variant after a dot where one field has several
// ("audioshot.pistol", "deadsound.police_pistol.2").

#include <string_view>

#include "platform/audio/audio.h"

namespace ct::sounds {

// The clip of this name; an unknown name asserts and gives a short click.
ClipRef get(std::string_view name);

}  // namespace ct::sounds
