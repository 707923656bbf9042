#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_report.h"
#include "platform/sdl/ttf_library.h"

namespace ct {

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
// Near black with a touch of blue, so tinted text keeps a dark edge over the street.
constexpr SDL_Color kOutline{12, 14, 24, 255};
// Labels not drawn for this many frames give their place in the atlas back.
constexpr std::uint64_t kForgetAfter = 120;
// A new size held this many frames running is rendered at that size.
constexpr int kSteadyFrames = 3;
// Labels rendered in a run's first second are kept in the store, for the next start; the
// ones rendered later (scores, counts, timers) would fill it with texts seldom shown
// again, a file written each time one changes in the middle of a battle, and push the
// start's pictures out of it.
constexpr std::uint64_t kKeptFrames = 60;

int outlineFor(int pixels) { return std::max(1, pixels / 14); }

// The text in white over the same text drawn thick in the outline colour.
SDL_Surface* renderOutlined(const TtfLibrary& ttf, TTF_Font* plain, TTF_Font* outlined, const char* text,
                            int outline) {
  SDL_Surface* face = ttf.RenderUTF8_Blended(plain, text, kWhite);
  if (!face || !outlined) return face;
  SDL_Surface* edge = ttf.RenderUTF8_Blended(outlined, text, kOutline);
  if (!edge) {
    SDL_FreeSurface(face);
    return nullptr;
  }
  SDL_Rect at{outline, outline, face->w, face->h};
  if (SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND) != 0 || SDL_BlitSurface(face, nullptr, edge, &at) != 0) {
    SDL_FreeSurface(edge);
    edge = nullptr;
  }
  SDL_FreeSurface(face);
  return edge;
}

void addNumber(std::string& key, long long n) {
  key += std::to_string(n);
  key += '\0';
}

}  // namespace

TextCache::TextCache(Atlas& atlas, FontFiles fonts, std::string storeDir, Log* log, PhaseTimes* phases)
    : atlas_(atlas),
      files_(std::move(fonts)),
      log_(log),
      phases_(phases),
      store_(std::move(storeDir), log, "labels are rendered") {}

TextCache::~TextCache() {
  if (preparing_.joinable()) preparing_.join();
  for (Prepared& p : prepared_) SDL_FreeSurface(p.rendered);
  for (auto& [label, e] : entries_) atlas_.remove(e.rendered.place);
  for (Face& f : faces_) {
    ttf_->CloseFont(f.outlined);
    ttf_->CloseFont(f.plain);
  }
  if (ttfStarted_) ttf_->Quit();
}

const TextCache::Rendered& TextCache::get(const TextDraw& d) {
  static const Rendered nothing;
  int pixels = int(std::lround(d.size));
  if (d.text.empty() || pixels < 1) return nothing;
  auto [it, added] = entries_.try_emplace(d.label);
  Entry& e = it->second;
  e.lastUsed = frame_;
  bool same = !added && e.bold == d.bold && e.outline == d.outline && e.text == d.text;
  if (same && (e.pixels == pixels || stillSettling(e, pixels))) return e.rendered;
  remake(e, d, pixels);
  return e.rendered;
}

// True while sizes are held, or a new size is near the rendered one and has not yet held
// for a few frames.
bool TextCache::stillSettling(Entry& e, int pixels) {
  if (!e.rendered.place) return false;
  if (holdSizes_) return true;
  if (pixels > e.pixels * 6 / 5 || pixels < e.pixels * 5 / 6) return false;
  if (e.askedPixels != pixels || e.askedLast + 1 < frame_) {
    e.askedPixels = pixels;
    e.askedFrames = 1;
  } else if (e.askedLast + 1 == frame_) {
    ++e.askedFrames;
  }
  e.askedLast = frame_;
  return e.askedFrames < kSteadyFrames;
}

void TextCache::endFrame() {
  ++frame_;
  if (frame_ % kForgetAfter != 0) return;
  std::erase_if(entries_, [this](auto& item) {
    const Entry& e = item.second;
    if (frame_ - e.lastUsed < kForgetAfter) return false;
    atlas_.remove(e.rendered.place);
    return true;
  });
}

// The font file's path, size and modification time, and the SDL_ttf the game was built
// against: a font that cannot be looked at keeps its labels out of the store.
const TextCache::FontStamp& TextCache::stamp(bool bold) {
  FontStamp& s = bold ? boldStamp_ : regularStamp_;
  if (s.known) return s;
  s.known = true;
  const std::string& path = bold ? files_.bold : files_.regular;
  struct stat about {};
  if (::stat(path.c_str(), &about) != 0) return s;
  s.found = true;
  s.key = path;
  s.key += '\0';
  addNumber(s.key, static_cast<long long>(about.st_size));
  addNumber(s.key, static_cast<long long>(about.st_mtim.tv_sec));
  addNumber(s.key, static_cast<long long>(about.st_mtim.tv_nsec));
  addNumber(s.key, SDL_TTF_MAJOR_VERSION * 10000 + SDL_TTF_MINOR_VERSION * 100 + SDL_TTF_PATCHLEVEL);
  return s;
}

// Everything that changes a label's pixels, for the store.
std::uint64_t TextCache::keyFor(const Entry& e, const FontStamp& font) {
  std::string keyText = e.text;
  keyText += '\0';
  addNumber(keyText, e.pixels);
  addNumber(keyText, (e.bold ? 2 : 0) + (e.outline ? 1 : 0));
  keyText += font.key;
  return RasterStore::hash(keyText);
}

void TextCache::startPreparing(const std::vector<Wanted>& wanted) {
  finishPreparing();
  bool rendering = false;
  {
    PhaseTimer reading(phases_, Phase::PictureStore);
    for (const Wanted& w : wanted) {
      const int pixels = int(std::lround(w.size));
      if (w.text.empty() || pixels < 1 || entries_.count(w.label)) continue;
      Entry e;
      e.text = w.text;
      e.pixels = pixels;
      e.bold = w.bold;
      e.outline = w.outline;
      e.lastUsed = frame_;
      // A label that cannot be keyed (its font cannot be looked at) is rendered when drawn.
      const FontStamp& font = stamp(w.bold);
      if (!font.found) continue;
      Prepared p{w.label, keyFor(e, font), {}, false};
      p.inStore = store_.holdsLabel(p.key, p.kept);
      rendering = rendering || !p.inStore;
      prepared_.push_back(p);
      entries_.emplace(w.label, std::move(e));
    }
  }
  if (!rendering) return;
#ifdef CROSSTOWN_NO_THREADS
  renderPrepared();
#else
  preparing_ = std::thread([this] { renderPrepared(); });
#endif
}

// On the preparing thread: the labels the store does not hold, rendered and kept there.
void TextCache::renderPrepared() {
  for (Prepared& p : prepared_) {
    if (p.inStore) continue;
    const Entry& e = entries_.at(p.label);
    const Face* f = face(e.bold, e.pixels);
    if (!f) continue;
    p.rendered = renderArgb(e, *f);
    if (!p.rendered || frame_ >= kKeptFrames) continue;
    PhaseTimer keeping(phases_, Phase::PictureStore);
    store_.saveLabel(p.key, p.rendered);
  }
}

void TextCache::finishPreparing() {
  if (preparing_.joinable()) preparing_.join();
  if (prepared_.empty()) return;
  std::vector<Prepared> made;
  made.swap(prepared_);
  std::vector<Atlas::Extent> extents;
  for (Prepared& p : made) {
    if (p.inStore) extents.push_back({p.kept.w, p.kept.h});
    else if (p.rendered) extents.push_back({p.rendered->w, p.rendered->h});
    else extents.push_back({0, 0});
  }
  // Each straight into the page: read from the store, or copied from its rendering.
  PhaseTimes::Clock::duration reading{};
  const auto packing = PhaseTimes::Clock::now();
  const std::vector<Atlas::Place> places = atlas_.addTogether(
      extents,
      [&](std::size_t i, std::uint32_t* to, int pitch) {
        const Prepared& p = made[i];
        if (p.inStore) {
          const auto began = PhaseTimes::Clock::now();
          const bool read = store_.loadLabelInto(p.key, to, pitch, p.kept);
          reading += PhaseTimes::Clock::now() - began;
          return read;
        }
        if (!p.rendered) return false;
        for (int y = 0; y < p.rendered->h; ++y) {
          const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(p.rendered->pixels) +
                                                                   std::ptrdiff_t(y) * p.rendered->pitch);
          std::copy_n(row, p.rendered->w, to + std::ptrdiff_t(y) * pitch);
        }
        return true;
      },
      Atlas::SmallPages::Cut);
  if (phases_) {
    phases_->add(Phase::PictureStore, reading);
    phases_->add(Phase::Atlas, PhaseTimes::Clock::now() - packing - reading);
  }
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (made[i].rendered) SDL_FreeSurface(made[i].rendered);
    auto it = entries_.find(made[i].label);
    // Not placed: made again (and said, if it fails again) when drawn.
    if (!places[i]) {
      entries_.erase(it);
      continue;
    }
    it->second.rendered = {places[i], it->second.pixels};
    ++created_;
  }
}

// The label kept by an earlier run, read into its place in the atlas.
bool TextCache::fromStore(Entry& e, std::uint64_t key) {
  SDL_Surface* kept = nullptr;
  {
    PhaseTimer reading(phases_, Phase::PictureStore);
    kept = store_.loadLabel(key);
  }
  if (!kept) return false;
  Atlas::Place place;
  {
    PhaseTimer packing(phases_, Phase::Atlas);
    place = atlas_.add(kept);
  }
  SDL_FreeSurface(kept);
  if (!place) return false;
  e.rendered = {place, e.pixels};
  ++created_;
  return true;
}

const TextCache::FontFile* TextCache::file(bool bold) {
  FontFile& f = bold ? bold_ : regular_;
  if (f.failed || !f.bytes.empty()) return f.failed ? nullptr : &f;
  if (!ttfStarted_ && !ttfFailed_) {
    ttf_ = ttfLibrary(log_);
    ttfStarted_ = ttf_ && ttf_->Init() == 0;
    ttfFailed_ = !ttfStarted_;
    if (ttfFailed_ && ttf_) report(log_, sdlError("TTF_Init failed, labels are not drawn"));
  }
  const std::string& path = bold ? files_.bold : files_.regular;
  std::size_t size = 0;
  SDL_RWops* rw = ttfStarted_ ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
  void* bytes = rw ? SDL_LoadFile_RW(rw, &size, 1) : nullptr;
  if (!bytes || size == 0) {
    if (ttfStarted_) report(log_, sdlError("cannot read the font " + path + ", its labels are not drawn"));
    f.failed = true;
    return nullptr;
  }
  f.bytes.assign(static_cast<const char*>(bytes), size);
  SDL_free(bytes);
  return &f;
}

TTF_Font* TextCache::open(const FontFile& f, int pixels, int outline) {
  SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), int(f.bytes.size()));
  TTF_Font* font = rw ? ttf_->OpenFontRW(rw, 1, pixels) : nullptr;
  if (!font) {
    report(log_, sdlError("TTF_OpenFontRW"));
    return nullptr;
  }
  ttf_->SetFontOutline(font, outline);
  return font;
}

const TextCache::Face* TextCache::face(bool bold, int pixels) {
  for (Face& f : faces_) {
    if (f.bold == bold && f.pixels == pixels) {
      f.lastUsed = frame_;
      return &f;
    }
  }
  const FontFile* ff = file(bold);
  if (!ff) return nullptr;
  TTF_Font* plain = open(*ff, pixels, 0);
  TTF_Font* outlined = plain ? open(*ff, pixels, outlineFor(pixels)) : nullptr;
  if (!outlined) {
    if (plain) ttf_->CloseFont(plain);
    return nullptr;
  }
  if (faces_.size() >= kMaxFaces) {
    auto oldest = std::min_element(faces_.begin(), faces_.end(),
                                   [](const Face& a, const Face& b) { return a.lastUsed < b.lastUsed; });
    ttf_->CloseFont(oldest->outlined);
    ttf_->CloseFont(oldest->plain);
    faces_.erase(oldest);
  }
  faces_.push_back({bold, pixels, plain, outlined, frame_});
  return &faces_.back();
}

// The old rendering is given back after the new one is placed, so that a page holding
// only this label is not let go and made again.
void TextCache::remake(Entry& e, const TextDraw& d, int pixels) {
  Atlas::Place old = e.rendered.place;
  render(e, d, pixels);
  atlas_.remove(old);
}

void TextCache::render(Entry& e, const TextDraw& d, int pixels) {
  e.rendered = {};
  e.text.assign(d.text);
  e.pixels = pixels;
  e.bold = d.bold;
  e.outline = d.outline;
  const FontStamp& font = stamp(d.bold);
  std::uint64_t key = 0;
  if (font.found) {
    key = keyFor(e, font);
    if (fromStore(e, key)) return;
  }
  // A font that cannot be opened has said so once.
  const Face* f = face(d.bold, pixels);
  if (!f) return;
  SDL_Surface* argb = renderArgb(e, *f);
  if (argb && font.found && frame_ < kKeptFrames) {
    PhaseTimer keeping(phases_, Phase::PictureStore);
    store_.saveLabel(key, argb);
  }
  Atlas::Place place;
  if (argb) {
    PhaseTimer packing(phases_, Phase::Atlas);
    place = atlas_.add(argb);
  }
  if (place) {
    e.rendered = {place, pixels};
    ++created_;
  } else {
    report(log_, sdlError("cannot draw the label \"" + e.text + "\""));
  }
  if (argb) SDL_FreeSurface(argb);
}

// The label in white over its outline, ARGB8888; null if it cannot be rendered.
SDL_Surface* TextCache::renderArgb(const Entry& e, const Face& f) {
  PhaseTimer rendering(phases_, Phase::Labels);
  SDL_Surface* surface = renderOutlined(*ttf_, f.plain, e.outline ? f.outlined : nullptr, e.text.c_str(),
                                        outlineFor(e.pixels));
  SDL_Surface* argb = surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888
                          ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)
                          : surface;
  if (argb != surface) SDL_FreeSurface(surface);
  if (argb) ++rendered_;
  return argb;
}

}  // namespace ct
