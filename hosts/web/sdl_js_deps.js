// SDL2 built outside emscripten's ports calls two of emscripten's JavaScript helpers that only
// the port would pull in; the web host calls this empty function once so they are linked.
mergeInto(LibraryManager.library, {
  pitcrew_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  pitcrew_link_sdl_helpers: function () {},
});
