#pragma once
// The keys of the saved state: everything that outlives a scene, one constant a key.
//
// A constant's text is the name the key has in every save file on every device, so it
// never changes, however short or odd it reads ("f", "rew", "h0" for helmet 1): a
// renamed key would read 0 from every existing save. Every saved value is a 32-bit
// integer, and a key never written reads 0.

#include <string_view>

namespace ct {

// A key of the saved state. It is made only from the list below, so a name that is also
// an operation or an object ("apk" is a buy button as well as the painkiller slot,
// "score" a label as well as a key) cannot be handed over where a saved key belongs.
// It reads as the plain name wherever the store takes one.
class SavedKey {
 public:
  explicit constexpr SavedKey(std::string_view name) : name_(name) {}
  constexpr std::string_view name() const { return name_; }
  constexpr operator std::string_view() const { return name_; }
  friend constexpr bool operator==(SavedKey, SavedKey) = default;

 private:
  std::string_view name_;
};

namespace saved {

// Progress, the wallet and what the street scene hands over within a battle.
inline constexpr SavedKey coinvalue{"coinvalue"};            // the coins in the wallet
inline constexpr SavedKey score{"score"};                    // this battle's score, 0 when the street starts
inline constexpr SavedKey highscorevalue{"highscorevalue"};  // the best score of a finished battle
inline constexpr SavedKey Bullets{"Bullets"};                // this battle's spare bullets (not the magazine)
inline constexpr SavedKey isLeft{"isLeft"};                  // 1 while the character faces left, for new bullets
inline constexpr SavedKey rew{"rew"};                        // free coins a video granted in this battle
inline constexpr SavedKey restart{"restart"};                // 1: the next street start begins a battle at once

// The character and what it carries.
inline constexpr SavedKey gender{"gender"};      // 0 the man, 1 the woman
inline constexpr SavedKey gun{"gun"};            // the gun in hand, 0 (the starting gun) to 13
inline constexpr SavedKey helmet{"helmet"};      // the helmet worn, 0 none or 1 to 5
inline constexpr SavedKey PlayerHP{"PlayerHP"};  // the maximum health the helmet gives, 100 to 175

// Guns owned (1), in the shop's order; the starting gun is never sold and has none.
inline constexpr SavedKey p9b{"p9b"};      // black pistol
inline constexpr SavedKey p9g{"p9g"};      // gold pistol
inline constexpr SavedKey mg19{"mg19"};    // SMG
inline constexpr SavedKey rev{"rev"};      // revolver
inline constexpr SavedKey mg19b{"mg19b"};  // black SMG
inline constexpr SavedKey mg19g{"mg19g"};  // gold SMG
inline constexpr SavedKey sa{"sa"};        // shotgun
inline constexpr SavedKey sb{"sb"};        // heavy shotgun
inline constexpr SavedKey akm{"akm"};      // rifle
inline constexpr SavedKey akmb{"akmb"};    // black rifle
inline constexpr SavedKey mg416{"mg416"};  // modern rifle
inline constexpr SavedKey akmg{"akmg"};    // gold rifle
inline constexpr SavedKey mini{"mini"};    // heavy gun

// Helmets owned (1): helmets 1 to 5, counted from h0.
inline constexpr SavedKey h0{"h0"};
inline constexpr SavedKey h1{"h1"};
inline constexpr SavedKey h2{"h2"};
inline constexpr SavedKey h3{"h3"};
inline constexpr SavedKey h4{"h4"};

// Healing items owned (1), from their purchase until their use in a battle.
inline constexpr SavedKey pk{"pk"};      // painkiller
inline constexpr SavedKey pk2{"pk2"};    // double painkiller
inline constexpr SavedKey adr{"adr"};    // adrenaline
inline constexpr SavedKey adr2{"adr2"};  // double adrenaline
inline constexpr SavedKey fak{"fak"};    // first-aid kit
inline constexpr SavedKey fakb{"fakb"};  // big first-aid kit

// The healing item taken into the next battle, one slot a kind: 0 none, 1 the single
// variant, 2 the stronger one. Using it in a battle sets the slot back to 0.
inline constexpr SavedKey apk{"apk"};  // painkiller: 1 pk, 2 pk2
inline constexpr SavedKey adn{"adn"};  // adrenaline: 1 adr, 2 adr2
inline constexpr SavedKey f{"f"};      // first-aid kit: 1 fak, 2 fakb

}  // namespace saved

}  // namespace ct
