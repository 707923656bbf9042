#pragma once
// Labels drawn with SDL_ttf: one place in the atlas per label, rendered white with its
// dark outline beneath, and tinted to the label's colour when drawn. So the label is
// rendered again only when its text or pixel size changes; a colour change costs
// nothing, and a size that keeps changing (a label in a scaling animation, or every
// label while sizes are held: the screen is changing size) is drawn from the rendering
// it has, scaled, until the size has held for a few frames. Labels share
// the atlas with the pictures, so the interface is drawn in a call or two.
// A label rendered in a run's first second is kept in the picture store (RasterStore),
// keyed by everything that changes its pixels: its text, pixel size, bold and outline,
// the font file (its path, size and modification time, so an updated font is rendered
// anew) and the SDL_ttf the game was built against. A label found there is read into its
// place; SDL_ttf is loaded and the font files read only when a label must be rendered,
// so a start that finds every label of its first frame kept loads neither. Each pixel
// size in use keeps two faces open, plain and outlined, so that their glyph caches stay
// warm. A font that cannot be opened is reported once and its labels are not drawn.

#include <cstdint>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/render/render.h"
#include "platform/core/phase_times.h"
#include "platform/sdl/atlas.h"
#include "platform/sdl/raster_store.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace ct {

class Log;
struct TtfLibrary;

struct FontFiles {
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

class TextCache {
 public:
  // Labels are kept in the picture store `storeDir` (empty: none). What rendering or
  // reading labels costs goes into `phases` (null: not timed).
  TextCache(Atlas& atlas, FontFiles fonts, std::string storeDir, Log* log, PhaseTimes* phases = nullptr);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Rendered {
    Atlas::Place place;
    int pixels = 0;  // the font size it was rendered at
  };
  // The label's rendering for this draw; its place empty when there is nothing to draw.
  const Rendered& get(const TextDraw& d);
  // Forgets labels that have not been drawn for a while (they were destroyed or hidden).
  void endFrame();
  // Holds every label that has a rendering at the size it has, or lets them go.
  void holdSizes(bool hold) { holdSizes_ = hold; }

  // A label a frame is about to draw.
  struct Wanted {
    const Label* label;
    std::string text;
    float size;
    bool bold, outline;
  };
  // Makes the labels the next frame will draw, as get() would: those the store holds are
  // read back, the others rendered on a thread of its own (which loads SDL_ttf and keeps
  // them in the store), so that a first start renders its labels while its pictures are
  // rasterised. The caller touches nothing of this cache until finishPreparing().
  void startPreparing(const std::vector<Wanted>& wanted);
  // Waits for that thread, then places the labels together on a page just large enough
  // for them (Atlas::addTogether): a first frame's labels cost the rows they fill, not a
  // page of the usual side.
  void finishPreparing();
  void prepare(const std::vector<Wanted>& wanted) {
    startPreparing(wanted);
    finishPreparing();
  }

  std::uint64_t texturesCreated() const { return created_; }
  // Labels rendered with SDL_ttf, not read from the store.
  std::uint64_t labelsRendered() const { return rendered_; }

 private:
  struct Entry {
    std::string text;
    int pixels = 0;
    bool bold = true, outline = true;
    Rendered rendered;
    std::uint64_t lastUsed = 0;
    // A new size asked for, and in how many frames running.
    int askedPixels = 0, askedFrames = 0;
    std::uint64_t askedLast = 0;
  };
  struct Face {
    bool bold;
    int pixels;
    TTF_Font* plain;
    TTF_Font* outlined;
    std::uint64_t lastUsed;
  };
  struct FontFile {
    std::string bytes;
    bool failed = false;
  };
  // What of a font file goes into its labels' keys, looked at once a run.
  struct FontStamp {
    std::string key;
    bool known = false, found = false;
  };
  // A label made ahead for a frame: read from the store, or rendered.
  struct Prepared {
    const Label* label;
    std::uint64_t key;
    RasterStore::Kept kept;
    bool inStore;
    SDL_Surface* rendered = nullptr;
  };
  static constexpr std::size_t kMaxFaces = 12;
  void renderPrepared();
  SDL_Surface* renderArgb(const Entry& e, const Face& f);
  const Face* face(bool bold, int pixels);
  const FontFile* file(bool bold);
  TTF_Font* open(const FontFile& f, int pixels, int outline);
  const FontStamp& stamp(bool bold);
  static std::uint64_t keyFor(const Entry& e, const FontStamp& font);
  bool fromStore(Entry& e, std::uint64_t key);
  bool stillSettling(Entry& e, int pixels);
  void remake(Entry& e, const TextDraw& d, int pixels);
  void render(Entry& e, const TextDraw& d, int pixels);

  Atlas& atlas_;
  FontFiles files_;
  Log* log_;
  PhaseTimes* phases_;
  RasterStore store_;
  const TtfLibrary* ttf_ = nullptr;
  bool ttfStarted_ = false, ttfFailed_ = false;
  FontFile bold_, regular_;
  FontStamp boldStamp_, regularStamp_;
  std::vector<Face> faces_;
  std::unordered_map<const Label*, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t created_ = 0;
  std::uint64_t rendered_ = 0;
  bool holdSizes_ = false;
  std::vector<Prepared> prepared_;
  std::thread preparing_;
};

}  // namespace ct
