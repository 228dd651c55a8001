// The pages the page's tests open: copies of the page's folder served on
// 127.0.0.1, each with its own bitmap or none, and scripts run before a
// page's own that take from the browser what some browsers lack (WebGL, a
// large buffer) or watch what the page asks of it.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

// A browser with no WebGL: the context the page asks for does not come.
const NO_WEBGL = `
(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
    return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
  };
})();
`;

// A GPU whose largest buffer is `side` pixels a side.
function smallGpu(side) {
  return `
(() => {
  const getParameter = WebGLRenderingContext.prototype.getParameter;
  WebGLRenderingContext.prototype.getParameter = function(name) {
    if (name === this.MAX_RENDERBUFFER_SIZE)
      return ${side};
    if (name === this.MAX_VIEWPORT_DIMS)
      return new Int32Array([${side}, ${side}]);
    return getParameter.call(this, name);
  };
})();
`;
}

// Every call that names a vertex attribute, with an index GL has no
// attribute at, kept in window.badAttributes: GL refuses each with an error
// and Firefox writes a warning for it.
const WATCH_ATTRIBUTES = `
(() => {
  window.badAttributes = [];
  for (const name of ['vertexAttrib1f', 'vertexAttrib2f', 'vertexAttrib3f', 'vertexAttrib4f',
                      'vertexAttrib4fv', 'vertexAttribPointer', 'enableVertexAttribArray',
                      'disableVertexAttribArray']) {
    const call = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function(index, ...rest) {
      if (index < 0 || index >= this.getParameter(this.MAX_VERTEX_ATTRIBS))
        window.badAttributes.push(name + '(' + index + ')');
      return call.call(this, index, ...rest);
    };
  }
})();
`;

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.bmp': 'image/bmp',
  '.webmanifest': 'application/manifest+json',
};

// Serves a folder of sites, each a copy of the page's folder with its own
// vemi.bmp (or none), at http://127.0.0.1:<port>/<site>/.
class PageServer {
  constructor(pageFolder, root) {
    this.pageFolder = pageFolder;
    this.root = root;
    fs.mkdirSync(root, {recursive: true});
    this.server = http.createServer((request, response) => this.answer(request, response));
  }

  start() {
    return new Promise((resolve) => this.server.listen(0, '127.0.0.1', resolve));
  }

  answer(request, response) {
    const name = decodeURIComponent(new URL(request.url, 'http://here').pathname);
    const file = path.join(this.root, path.normalize(name));
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] ||
                                               'application/octet-stream'});
      response.end(bytes);
    });
  }

  // A copy of the page named name, with the page's own bitmap ('keep'), the
  // bytes given, or (null) no bitmap at all; returns its address.
  site(name, bitmap = 'keep') {
    const folder = path.join(this.root, name);
    fs.rmSync(folder, {recursive: true, force: true});
    fs.cpSync(this.pageFolder, folder, {recursive: true});
    this.replaceBitmap(name, bitmap);
    return `http://127.0.0.1:${this.server.address().port}/${name}/index.html`;
  }

  replaceBitmap(name, bitmap) {
    const target = path.join(this.root, name, 'vemi.bmp');
    if (bitmap === null)
      fs.rmSync(target);
    else if (bitmap !== 'keep')
      fs.writeFileSync(target, bitmap);
  }

  // Closes the port and every connection: the page's server is gone, as a
  // network that fails.
  stop() {
    if (!this.server.listening)
      return Promise.resolve();
    this.server.closeAllConnections();
    return new Promise((resolve) => this.server.close(resolve));
  }
}

module.exports = {PageServer, NO_WEBGL, WATCH_ATTRIBUTES, smallGpu};
