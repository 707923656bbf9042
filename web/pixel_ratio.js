// The canvas is drawn at most at two pixels a CSS pixel, fewer where the page finds the
// frame rate needs it (Module.crosstownPixels.most, see page.js); the page scales it to
// the screen. At a phone's three, filling the pixels costs more than the game's frame
// and shows little more. SDL asks this for the ratio whenever the page changes size.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var most = (Module.crosstownPixels && Module.crosstownPixels.most) || 2;
    return Math.min(ratio, most);
  },
});
