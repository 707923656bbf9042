/*
 * Replaces turned or tinted quads that repeat unchanged with pictures rendered once. find() looks
 * a quad up by texture, colour, texture coordinates and position, counts the frames running in
 * which it was asked for, and on the third lets make() render it into a place of the atlas; before
 * that it returns an empty copy. endFrame() advances the frame number these counts are measured
 * against, so it has to run once a frame, and from time to time it drops entries no longer asked
 * for.
 */
#include "platform/sdl/steady_copies.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ct {

// find() never lets the list grow past this size, so the vector doesn't reallocate while frames
// run.
SteadyCopies::SteadyCopies(Atlas& atlas) : atlas_(atlas) { entries_.reserve(kMaxCopies); }

// The places are handed back to the atlas, so the atlas has to outlive this object.
SteadyCopies::~SteadyCopies() {
  for (const Entry& e : entries_) atlas_.remove(e.copy.place);
}

bool SteadyCopies::Key::operator==(const Key& o) const {
  // The floats are compared bit by bit, so the smallest movement makes another key.
  return texture == o.texture && x == o.x && y == o.y && std::memcmp(&tint, &o.tint, sizeof tint) == 0 && std::memcmp(corners, o.corners, sizeof corners) == 0 &&
         std::memcmp(uv, o.uv, sizeof uv) == 0;
}

// The quad's corners relative to the frame pixel its bounds start in, so that the copy
// is drawn on whole pixels and samples the very pixel centres the turned draw did.
SteadyCopies::Key SteadyCopies::keyOf(SDL_Texture* texture, const SDL_Vertex* q) {
  float left = q[0].position.x, top = q[0].position.y;
  for (int i = 1; i < 4; ++i) {
    left = std::min(left, q[i].position.x);
    top = std::min(top, q[i].position.y);
  }
  Key k{texture, {}, {}, int(std::floor(left)), int(std::floor(top)), q[0].color};
  for (int i = 0; i < 4; ++i) {
    k.corners[2 * i] = q[i].position.x - float(k.x);
    k.corners[2 * i + 1] = q[i].position.y - float(k.y);
    k.uv[2 * i] = q[i].tex_coord.x;
    k.uv[2 * i + 1] = q[i].tex_coord.y;
  }
  return k;
}

SteadyCopies::Copy SteadyCopies::find(SDL_Texture* texture, const PagePixels& page, const SDL_Vertex* q) {
  Key key = keyOf(texture, q);
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (it == entries_.end()) {
    if (entries_.size() == kMaxCopies) {
      it = std::min_element(entries_.begin(), entries_.end(),
                            [](const Entry& a, const Entry& b) { return a.lastFrame < b.lastFrame; });
      atlas_.remove(it->copy.place);
      *it = {key, frame_, 1, {}};
    } else {
      it = entries_.insert(entries_.end(), {key, frame_, 1, {}});
    }
    return {};
  }
  Entry& e = *it;
  // A second ask within one frame leaves the run as it is, so two equal quads don't count double.
  // Asks in frames 7, 8 and 9 give 1, 2, 3; a gap starts again at 1.
  if (e.lastFrame + 1 == frame_) {
    ++e.frames;
  } else if (e.lastFrame != frame_) {
    e.frames = 1;
  }
  e.lastFrame = frame_;
  if (!e.copy.place && e.frames >= kSteadyFrames) {
    e.copy = make(key, page, q);
    // After a failed make() the count would have to climb through a million frames running before
    // another try; a gap sets it back to 1.
    if (!e.copy.place) e.frames = -1000000;  // turned in every draw, as it can be
  }
  return e.copy;
}

SteadyCopies::Copy SteadyCopies::make(const Key& key, const PagePixels& page, const SDL_Vertex* q) {
  float right = 0, bottom = 0;
  SDL_Vertex moved[4];
  for (int i = 0; i < 4; ++i) {
    moved[i] = q[i];
    moved[i].position = {key.corners[2 * i], key.corners[2 * i + 1]};
    right = std::max(right, moved[i].position.x);
    bottom = std::max(bottom, moved[i].position.y);
  }
  // One pixel of room past the outermost corner: 12.3 rounds up to 13 and gives a width of 14.
  int w = int(std::ceil(right)) + 1, h = int(std::ceil(bottom)) + 1;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return {};
  FramePixels into{static_cast<std::uint32_t*>(picture->pixels), picture->pitch / 4, w, h};
  turnInto(moved, page, into);
  Copy copy{atlas_.add(picture), key.x, key.y};
  SDL_FreeSurface(picture);
  return copy;
}

void SteadyCopies::endFrame() {
  ++frame_;
  if (frame_ % kForgetAfterFrames != 0) return;
  std::erase_if(entries_, [this](const Entry& e) {
    // The sweep runs in one frame of 120, so an entry can stay unused for up to 239 frames before
    // it goes.
    if (frame_ - e.lastFrame < kForgetAfterFrames) return false;
    atlas_.remove(e.copy.place);
    return true;
  });
}

}  // namespace ct
