// The test programs see the environment node was started with, as a
// native program would: GoogleTest reads TEST_PREMATURE_EXIT_FILE from it,
// which finish-or-fail sets. Emscripten otherwise gives them one of its own.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  Object.assign(ENV, process.env);
});
