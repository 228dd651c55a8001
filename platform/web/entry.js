// The program's entry on the web, run before the runtime starts: the page's
// folder becomes the file system's working folder, holding vemi.bmp, whose
// fetch the page started before this script came, and main runs once that
// is done. Its return, or an exit from a callback, ends the program through
// Module.endProgram (emscripten_mends.js), which tells the page.

Module['preRun'] = Module['preRun'] || [];
Module['postRun'] = Module['postRun'] || [];

// The GL emulation announces itself at every start, in three warnings that
// say it is limited: the program draws through it knowingly, with what it
// gets wrong mended in emscripten_mends.js, so they tell the page's
// visitor nothing. Every other message passes.
var emulationNotices = [
  'WARNING: using emscripten GL emulation.',
  'WARNING: using emscripten GL emulation unsafe opts.',
  'WARNING: using emscripten GL immediate mode emulation.',
];
var pagePrintErr = Module['printErr'];
Module['printErr'] = function(text) {
  if (!emulationNotices.some(function(notice) { return String(text).startsWith(notice); }))
    pagePrintErr(text);
};

// A file the server does not have is left out, and the program says "Can't
// Find Bitmap" as it would on a desktop.
Module['preRun'].push(function() {
  addRunDependency('vemi.bmp');
  Module['bitmap'].then(function(bytes) {
    if (bytes)
      FS.writeFile('vemi.bmp', new Uint8Array(bytes));
    removeRunDependency('vemi.bmp');
  });
});

// main's argv as a process has it: the program's name, then the end mark.
// Asyncify lets main wait for an error box; ccall's promise then brings its
// result, which the runtime's own call of main would drop.
Module['postRun'].push(function() {
  // The page found no WebGL and has said so.
  if (Module['noStart'])
    return;
  var name = 'texture-mapping';
  var nameBytes = new TextEncoder().encode(name + '\0');
  var argv = _malloc(8 + nameBytes.length);
  HEAPU8.set(nameBytes, argv + 8);
  HEAP32[argv >> 2] = argv + 8;
  HEAP32[(argv >> 2) + 1] = 0;
  var result;
  try {
    result = Module['ccall']('main', 'number', ['number', 'number'], [1, argv], {async: true});
  } catch (e) {
    // glutMainLoop unwinds main: the loop runs on from the page's frames.
    if (e === 'unwind')
      return;
    throw e;
  }
  Promise.resolve(result).then(function(code) {
    Module['endProgram'](code);
  });
});

// exit() from a callback that the toolkit's own listeners called (the Up
// key) surfaces here, as the runtime's ExitStatus.
window.addEventListener('error', function(event) {
  if (event.error && event.error.name === 'ExitStatus') {
    event.preventDefault();
    Module['endProgram'](event.error.status);
  }
});
