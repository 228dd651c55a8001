// The web benchmarks' minimal loop, a frame's floor as the native one is:
// the cube's six strips, textured with vemi.bmp and lit as the program's
// one light lights them, drawn in plain WebGL with no emulation, under a
// model-view matrix set once at the program's pose of 30 degrees about x
// and 45 about y. bench/web_bench.js checks its picture against the
// program's.
'use strict';

// scene/cube.cpp's tables, interleaved: x, y, z, s, t; four vertices a face,
// in its order (front, back, left, right, top, bottom), with each face's
// normal beside.
const vertices = new Float32Array([
  -0.5, -0.5, 0.5, 0, 0, 0.5, -0.5, 0.5, 1, 0, -0.5, 0.5, 0.5, 0, 1, 0.5, 0.5, 0.5, 1, 1,
  -0.5, -0.5, -0.5, 1, 0, -0.5, 0.5, -0.5, 1, 1, 0.5, -0.5, -0.5, 0, 0, 0.5, 0.5, -0.5, 0, 1,
  -0.5, -0.5, 0.5, 1, 0, -0.5, 0.5, 0.5, 1, 1, -0.5, -0.5, -0.5, 0, 0, -0.5, 0.5, -0.5, 0, 1,
  0.5, -0.5, -0.5, 1, 0, 0.5, 0.5, -0.5, 1, 1, 0.5, -0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 1,
  -0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 1, 0, -0.5, 0.5, -0.5, 0, 1, 0.5, 0.5, -0.5, 1, 1,
  -0.5, -0.5, 0.5, 1, 0, -0.5, -0.5, -0.5, 1, 1, 0.5, -0.5, 0.5, 0, 0, 0.5, -0.5, -0.5, 0, 1,
]);
const faceNormals = [[0, 0, 1], [0, 0, -1], [-1, 0, 0], [1, 0, 0], [0, 1, 0], [0, -1, 0]];

// Fixed-function lighting with GL's defaults but for the two ambient terms
// of 0.8: the scene's ambient 0.2 x 0.8, the light's 0.8 x 0.8, and its
// diffuse 1 x 0.8 from the eye's +z, clamped to 1; the texture modulates it.
const vertexShader = `
attribute vec3 position;
attribute vec2 texCoord;
uniform mat4 projection;
uniform mat4 modelView;
uniform vec3 normal;
varying vec2 st;
varying float light;
void main() {
  vec3 eyeNormal = normalize(mat3(modelView) * normal);
  light = min(0.16 + 0.64 + 0.8 * max(eyeNormal.z, 0.0), 1.0);
  st = texCoord;
  gl_Position = projection * modelView * vec4(position, 1.0);
}`;
const fragmentShader = `
precision mediump float;
uniform sampler2D image;
varying vec2 st;
varying float light;
void main() {
  gl_FragColor = vec4(light * texture2D(image, st).rgb, 1.0);
}`;

// Column-major, as GL's: element (row r, column c) at c * 4 + r.
function multiply(a, b) {
  const out = new Float32Array(16);
  for (let c = 0; c < 4; ++c)
    for (let r = 0; r < 4; ++r)
      for (let k = 0; k < 4; ++k)
        out[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
  return out;
}

function rotation(degrees, axis) {
  const a = degrees * Math.PI / 180, c = Math.cos(a), s = Math.sin(a);
  return new Float32Array(axis === 'x' ? [1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1]
                                       : [c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1]);
}

// perspective(45, 1, 1, 100) and lookAt from (0, 0, 3) to the origin, as the
// program's camera makes them.
function projection() {
  const cotangent = 1 / Math.tan(22.5 * Math.PI / 180), near = 1, far = 100;
  return new Float32Array([cotangent, 0, 0, 0, 0, cotangent, 0, 0,
                           0, 0, -(far + near) / (far - near), -1,
                           0, 0, -2 * far * near / (far - near), 0]);
}

function compile(gl, kind, source) {
  const shader = gl.createShader(kind);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  return shader;
}

function start(gl, picture) {
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, vertexShader));
  gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, fragmentShader));
  gl.linkProgram(program);
  gl.useProgram(program);

  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, vertices, gl.STATIC_DRAW);
  const position = gl.getAttribLocation(program, 'position');
  const texCoord = gl.getAttribLocation(program, 'texCoord');
  gl.vertexAttribPointer(position, 3, gl.FLOAT, false, 20, 0);
  gl.vertexAttribPointer(texCoord, 2, gl.FLOAT, false, 20, 12);
  gl.enableVertexAttribArray(position);
  gl.enableVertexAttribArray(texCoord);

  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGB, gl.UNSIGNED_BYTE, picture);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);

  gl.uniformMatrix4fv(gl.getUniformLocation(program, 'projection'), false, projection());
  const view = new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -3, 1]);
  gl.uniformMatrix4fv(gl.getUniformLocation(program, 'modelView'), false,
                      multiply(multiply(view, rotation(30, 'x')), rotation(45, 'y')));
  const normal = gl.getUniformLocation(program, 'normal');

  gl.enable(gl.DEPTH_TEST);
  gl.depthFunc(gl.LEQUAL);
  gl.enable(gl.CULL_FACE);
  gl.clearColor(0, 0, 0, 0);
  gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);

  function frame() {
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    faceNormals.forEach(function(n, face) {
      gl.uniform3f(normal, n[0], n[1], n[2]);
      gl.drawArrays(gl.TRIANGLE_STRIP, face * 4, 4);
    });
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
}

// The browser's own decoder reads the bitmap; its rows come top first, and
// turned over they lie as the program uploads a bottom-up file's.
const gl = document.getElementById('canvas').getContext('webgl', {antialias: false, alpha: false});
fetch('vemi.bmp')
  .then((response) => response.blob())
  .then((blob) => createImageBitmap(blob, {imageOrientation: 'flipY',
                                           colorSpaceConversion: 'none',
                                           premultiplyAlpha: 'none'}))
  .then((picture) => start(gl, picture));
