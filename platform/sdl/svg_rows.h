// Pictures rasterised from SVG as SDL_image rasterises them (its own rasteriser, built in,
// platform/sdl/svg/), a window of rows at a time: a large picture's rows are made on
// several cores at once and come out byte for byte as the whole picture would.

#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// An SVG parsed for the raster SDL_image makes of it asked at width x height (the picture
// keeps its proportions: the side that fits sets the scale), whose size it gives. Null if
// it is no picture. Parsing writes into `text`, which must end in a zero: pass a copy.
typedef struct CtSvgPicture CtSvgPicture;
CtSvgPicture* ctSvgParse(char* text, int width, int height, int* rasterW, int* rasterH);
void ctSvgDelete(CtSvgPicture* picture);

// Rows [first, last) of its raster, ARGB8888, into `to` (row `first` there), rows `pitch`
// bytes apart. 0 if memory ran out. Rasterising only reads the picture: several threads
// may rasterise rows of one at once.
int ctSvgRasteriseRows(const CtSvgPicture* picture, int first, int last, void* to, int pitch);

#ifdef __cplusplus
}
#endif
