// The page around the program: what it says when the program cannot start
// here, the error box the program waits on, and the line that says how the
// program ended. It starts the program by loading texture-mapping.js.
'use strict';

var statusLine = document.getElementById('status');
var canvas = document.getElementById('canvas');

function say(text) {
  statusLine.textContent = text;
}

function refuse(text) {
  canvas.hidden = true;
  say(text);
}

// One box at a time: the program waits on each before it shows the next.
function showErrorBox(text) {
  var box = document.getElementById('error-box');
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
    return !!document.createElement('canvas').getContext('webgl');
  } catch (e) {
    return false;
  }
}

var Module = {
  canvas: canvas,
  showErrorBox: showErrorBox,
  onProgramEnd: function(code) {
    canvas.hidden = true;
    say('The program ended with exit code ' + code + '.');
  },
  print: function(text) {
    console.log(text);
  },
  printErr: function(text) {
    console.warn(text);
  },
};

// A browser refuses a page opened from disk the file beside it; the bitmap
// is not missing then, and the page must not say it is.
if (location.protocol === 'file:') {
  refuse('This page was opened from disk, where the browser does not let it read ' +
         'vemi.bmp beside it. Serve its folder instead: scripts/web serves it and ' +
         'prints the address to open.');
} else if (!hasWebGl()) {
  refuse('This browser has no WebGL, which the program draws through.');
} else {
  var script = document.createElement('script');
  script.src = 'texture-mapping.js';
  document.body.appendChild(script);
}
