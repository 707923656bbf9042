#pragma once
// The game's sounds, made by the synthesiser from recipes. Each clip is made once per
// run and shared; clips are named after the field they fill ("buttonsound",
// "nobullet"), with the variant after a dot where one field has several
// ("audioshot.pistol", "deadsound.police_pistol.2"). The takes of one sound share a name
// and are looked up by it with the take's own after it ("audioshot.rifle.akm.2").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"

namespace ct::sounds {

// The clip of this name; an unknown name asserts and gives a short click.
ClipRef get(std::string_view name);
// Every name get() knows, in order.
std::vector<std::string> names();

// The takes of the shot of the player's gun of this index (the `gun` key), each gun a
// voice of its own from its tuning row, named after its family ("audioshot.rifle"); and
// of an enemy's weapon, heard from across the street ("audioshot.enemy").
ClipTakes gunShots(std::size_t gun);
ClipTakes enemyShots(std::string_view weapon);

}  // namespace ct::sounds
