#pragma once
// The pictures and labels of the game share a few large textures, pages of the atlas, so
// that a frame is drawn in a handful of draw calls instead of one per sprite: a draw
// call is what a phone's GPU and the browser pay for. Large rasters (the street's
// layers, the menus' panels) and small ones (limbs, bullets, icons, labels) keep to
// pages of their own kind: a scene draws its layers first and its small pictures over
// them, so each kind is a batch or two. A page is a square of kPageSide for large
// rasters and of kSmallPageSide for small ones (or the driver's largest texture, if
// smaller). A raster larger than that gets a page of its very size.
//
// Places are packed in shelves: rows as tall as the first raster put in them, filled
// left to right. A place given back leaves a gap in its shelf that the next raster of
// the shelf's height or less reuses (a label whose text changed takes the place of its
// old text), and a page with nothing left on it gives its texture back.
//
// A first frame's pictures are known before any of them is packed: addTogether() packs
// them into pages made for them, the large ones' pages just large enough, and fills each
// page in memory to copy it into its texture in one go (a driver pays far more for many
// small copies than for one large one). Later rasters go into pages of the usual sides.
// A first frame's small pictures and labels get pages just large enough too (their
// pages then cost the rows they fill, where a page of the usual side costs its whole
// size when made, on a GPU and in the software renderer alike); what comes later goes
// into pages of its own, never into the room left in theirs.
//
// Every raster is framed by a copy of its own edge pixels, so that a smooth draw, turned
// or a little larger than rasterised, samples its own edge and never its neighbour.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>


struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace ct {

class Log;

class Atlas {
 public:
  static constexpr int kPageSide = 2048;
  static constexpr int kSmallPageSide = 1024;  // a battle's small pictures fill a quarter
  static constexpr int kFrame = 1;  // the edge pixels repeated around every raster
  static constexpr int kLargeSide = 512;  // a raster with a longer side is large

  Atlas(SDL_Renderer* renderer, Log* log);
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Where a raster is: its pixels in a page, without the frame around them.
  struct Place {
    SDL_Texture* texture = nullptr;  // null: not placed
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;
    int pageW = 1, pageH = 1;
    explicit operator bool() const { return texture != nullptr; }
  };

  // Copies an ARGB8888 surface into a page. An empty place (reported once) when no
  // texture could be made or the raster is larger than the largest texture.
  Place add(const SDL_Surface* argb);
  void remove(const Place& place);

  // Places rasters of these sizes together, in new pages: `fill` writes raster i's
  // pixels (ARGB8888) at `pixels` (its top left corner), rows `pitch` pixels apart, and
  // says whether it could. Large rasters get pages only as large as they need;
  // small ones share pages of the usual side with what comes later (labels), or, with
  // SmallPages::Cut, get pages just large enough as well. An empty place for a raster
  // not written or too large.
  struct Extent {
    int w, h;
  };
  enum class SmallPages { Shared, Cut };
  template <class Fill>
  std::vector<Place> addTogether(const std::vector<Extent>& rasters, Fill fill, SmallPages small = SmallPages::Shared) {
    return together(rasters, [](void* f, std::size_t i, std::uint32_t* pixels, int pitch) {
      return (*static_cast<Fill*>(f))(i, pixels, pitch);
    }, &fill, small);
  }

  // The largest raster a place can hold.
  int largestSide() const { return largestTexture_ - 2 * kFrame; }
  // Pages holding a texture now.
  int pages() const;

 private:
  struct Slot {
    int x, w;
    bool used;
  };
  struct Shelf {
    int y, h;
    std::vector<Slot> slots;  // left to right, the free space after them not included
    int end = 0;              // where the free space at the shelf's end begins
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int top = 0;  // where the next shelf begins
    int placed = 0;
    bool large = false;  // the kind of raster it holds
    // A small page cut to fit a first frame takes no later raster: what comes later (a
    // battle's fighters, limb by limb) keeps to pages of its own, a batch, not two.
    bool cut = false;
    std::vector<Shelf> shelves;
  };

  using FillRaster = bool (*)(void*, std::size_t, std::uint32_t*, int);
  // Rasters placed on pages not yet made: raster i on pages[spots[i].page] (none: -1).
  struct Spot {
    std::size_t page;
    int x, y;
  };
  struct Packing {
    std::vector<Page> pages;
    std::vector<Spot> spots;
  };
  static constexpr int kWidthStep = 32;  // of the widths tried for small pages cut to fit
  Packing pack(const std::vector<Extent>& rasters, const std::vector<std::size_t>& order, int smallWidth,
               SmallPages small);
  std::vector<Place> together(const std::vector<Extent>& rasters, FillRaster fill, void* context, SmallPages small);
  bool fit(Page& page, int w, int h, int& x, int& y);
  static Page pageFor(int w, int h, bool large, int largest);
  int newPage(int w, int h, bool large);
  bool makeTexture(Page& page);
  int keep(Page page);
  void fail(const std::string& what);

  SDL_Renderer* renderer_;
  Log* log_;
  int largestTexture_;
  int access_ = 0;  // of the pages: static, or streaming in the software renderer
  std::vector<Page> pages_;  // a page's index stays while the atlas lives
  bool failureReported_ = false;
};

}  // namespace ct
