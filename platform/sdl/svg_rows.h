// Pictures rasterised from SVG as SDL_image rasterises them (its own rasteriser, built in,
// platform/sdl/svg/), a window of rows at a time: a large picture's rows are made on
// several cores at once and come out byte for byte as the whole picture would.

#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The size of the raster SDL_image makes of an SVG asked at width x height (the picture
// keeps its proportions: the side that fits sets the scale). 0 if it is no picture.
// Parsing writes into `text`, which must end in a zero: pass a copy.
int ctSvgRasterSize(char* text, int width, int height, int* rasterW, int* rasterH);

// Rows [first, last) of that raster, ARGB8888, into `to` (row `first` there), rows
// `pitch` bytes apart. 0 if it is no picture or memory ran out. `text` as above.
int ctSvgRasteriseRows(char* text, int width, int height, int first, int last, void* to, int pitch);

#ifdef __cplusplus
}
#endif
