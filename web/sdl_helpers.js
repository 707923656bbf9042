// SDL2 calls these helpers of emscripten's, which this emscripten does not link unless
// something names them: this library does.
mergeInto(LibraryManager.library, {
  crosstown_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  crosstown_sdl_helpers: function () {},
});
