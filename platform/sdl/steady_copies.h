#pragma once
// Turned or tinted pictures that hold still, for the software frame: a picture drawn
// turned or tinted the same way at the same place (to a fraction of a pixel) in
// kSteadyFrames frames running is turned and tinted once into a copy in the atlas, and
// from then on the copy is drawn upright and untinted, which SDL's software renderer
// blends several times faster than turning or tinting the picture anew. A person who
// stands, lies or aims holds its limbs still, and a label its colour; a walking one is
// turned in every frame as before. The copy holds the pixels the draw samples (at the
// same frame pixels' centres), so a held pose looks as it did, to SDL's rounding of a
// blend (a level or two of 255).
// A copy not drawn for kForgetAfterFrames frames gives its place back; at most
// kMaxCopies are kept (the least recently drawn goes first).

#include <cstdint>
#include <vector>

#include <SDL_render.h>

#include "platform/sdl/atlas.h"
#include "platform/sdl/soft_quads.h"

namespace ct {

class SteadyCopies {
 public:
  static constexpr int kSteadyFrames = 3;
  static constexpr std::uint64_t kForgetAfterFrames = 120;
  static constexpr std::size_t kMaxCopies = 512;

  explicit SteadyCopies(Atlas& atlas);
  ~SteadyCopies();
  SteadyCopies(const SteadyCopies&) = delete;
  SteadyCopies& operator=(const SteadyCopies&) = delete;

  struct Copy {
    Atlas::Place place;  // empty: none (yet); drawn untinted
    int x = 0, y = 0;    // where its top left goes in the frame
  };
  // The copy of the quad `q` of `page` (`texture`), made once it has held.
  Copy find(SDL_Texture* texture, const PagePixels& page, const SDL_Vertex* q);
  void endFrame();

  std::size_t size() const { return entries_.size(); }

 private:
  struct Key {
    SDL_Texture* texture;
    float corners[8];  // relative to `at`
    float uv[8];
    int x, y;
    SDL_Color tint;
    bool operator==(const Key&) const;
  };
  struct Entry {
    Key key;
    std::uint64_t lastFrame;
    int frames;
    Copy copy;
  };
  static Key keyOf(SDL_Texture* texture, const SDL_Vertex* q);
  Copy make(const Key& key, const PagePixels& page, const SDL_Vertex* q);

  Atlas& atlas_;
  std::vector<Entry> entries_;  // few: a linear look is as fast as a hash here
  std::uint64_t frame_ = 1;
};

}  // namespace ct
