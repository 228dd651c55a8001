// The page around the program: what it says while the program loads, when
// it cannot start here and after it ends, and the error box the program
// waits on. It starts the program by loading texture-mapping.js, and the
// bitmap's fetch with it, and keeps the page for use offline.
'use strict';

var statusLine = document.getElementById('status');
var canvas = document.getElementById('canvas');

function say(text) {
  statusLine.textContent = text;
}

function refuse(text) {
  canvas.hidden = true;
  document.getElementById('hint').hidden = true;
  say(text);
}

// One box at a time: the program waits on each before it shows the next.
function showErrorBox(text) {
  var box = document.getElementById('error-box');
  say('');
  document.getElementById('error-text').textContent = text;
  return new Promise(function(resolve) {
    box.addEventListener('close', function() {
      resolve();
    }, {once: true});
    box.showModal();
  });
}

function hasWebGl() {
  try {
    var context = document.createElement('canvas').getContext('webgl');
    if (!context)
      return false;
    var lose = context.getExtension('WEBGL_lose_context');
    if (lose)
      lose.loseContext();
    return true;
  } catch (e) {
    return false;
  }
}

// The bitmap is read afresh at every start, so that replacing it beside
// index.html changes the image; revalidated, so an unchanged one costs a
// 304. entry.js hands it to the program.
function fetchBitmap() {
  return fetch('vemi.bmp', {cache: 'no-cache'})
    .then(function(response) {
      return response.ok ? response.arrayBuffer() : null;
    })
    .catch(function() {
      return null;
    });
}

var Module = {
  canvas: canvas,
  showErrorBox: showErrorBox,
  onFirstFrame: function() {
    say('');
  },
  onProgramEnd: function(code) {
    canvas.hidden = true;
    document.getElementById('hint').hidden = true;
    say('The program ended with exit code ' + code + '.');
    document.getElementById('restart').hidden = false;
  },
  print: function(text) {
    console.log(text);
  },
  printErr: function(text) {
    console.warn(text);
  },
};

// A service worker keeps the page for use offline (service-worker.js). A
// browser without them, or a page from an address it does not trust, runs
// the page online only, as it always could; neither is worth a word.
function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext)
    return;
  navigator.serviceWorker.register('service-worker.js').catch(function() {});
}

// A browser refuses a page opened from disk the file beside it; the bitmap
// is not missing then, and the page must not say it is.
if (location.protocol === 'file:') {
  refuse('This page was opened from disk, where the browser does not let it read ' +
         'vemi.bmp beside it. Serve its folder instead: scripts/web serves it and ' +
         'prints the address to open.');
} else {
  // The program's script and the bitmap are asked for first; whether this
  // browser draws WebGL is found while they come, and the program is kept
  // from starting if it does not.
  Module.bitmap = fetchBitmap();
  var script = document.createElement('script');
  script.src = 'texture-mapping.js';
  document.body.appendChild(script);
  if (hasWebGl()) {
    keepForOffline();
  } else {
    Module.noStart = true;
    refuse('This browser has no WebGL, which the program draws through.');
  }
}
