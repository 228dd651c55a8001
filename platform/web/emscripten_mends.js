// What Emscripten's GLUT and its fixed-function GL emulation lack or get
// wrong, mended in this one place, for Debian 12's Emscripten 3.1.6 and
// Debian 13's 3.1.69 alike. Each mend replaces the library's own function of
// the same name; docs/platforms.md keeps the evidence for each.

mergeInto(LibraryManager.library, {
  // The toolkit's loop, its menus and its end, kept by the mends below.
  // Written by glutMainLoop, the menu calls and the menu's own events; read
  // by the loop's frames.
  $WebGlut__deps: ['$GLUT'],
  $WebGlut__postset: "Module['endProgram'] = WebGlut.end;",
  $WebGlut: {
    redisplayPending: false,
    reshapedWidth: 0,
    reshapedHeight: 0,
    ended: false,
    menus: [],
    currentMenu: -1,
    buttonMenus: {},
    openMenu: null, // {menu, element, pressAt, pressedEntry} while a menu is shown

    // A callback into the program that may end it: exit() throws the
    // runtime's ExitStatus, which is how the end is seen here.
    callProgram: function(call) {
      try {
        call();
      } catch (e) {
        if (e && e.name === 'ExitStatus') {
          WebGlut.end(e.status);
          return;
        }
        throw e;
      }
    },

    // One pass of the loop, once per display frame: the pending redraw,
    // preceded by reshape if the canvas has changed size, then idle. Nothing
    // runs while a menu is open, as on the desktop, so the cube stands still.
    frame: function() {
      if (WebGlut.ended)
        return;
      requestAnimationFrame(WebGlut.frame);
      if (WebGlut.openMenu)
        return;
      WebGlut.callProgram(function() {
        var canvas = Module['canvas'];
        if (WebGlut.redisplayPending && GLUT.displayFunc) {
          WebGlut.redisplayPending = false;
          if (canvas.width != WebGlut.reshapedWidth || canvas.height != WebGlut.reshapedHeight) {
            WebGlut.reshapedWidth = canvas.width;
            WebGlut.reshapedHeight = canvas.height;
            if (GLUT.reshapeFunc)
              {{{ makeDynCall('vii', 'GLUT.reshapeFunc') }}}(canvas.width, canvas.height);
          }
          {{{ makeDynCall('v', 'GLUT.displayFunc') }}}();
        }
        if (GLUT.idleFunc)
          {{{ makeDynCall('v', 'GLUT.idleFunc') }}}();
      });
    },

    // The end, whichever way it came (exit, or main returning): the loop,
    // the menu and the toolkit's listeners stop, and the page is told.
    end: function(code) {
      if (WebGlut.ended)
        return;
      WebGlut.ended = true;
      WebGlut.closeMenu();
      window.removeEventListener('keydown', GLUT.onKeydown, true);
      window.removeEventListener('keyup', GLUT.onKeyup, true);
      window.removeEventListener('mousemove', GLUT.onMousemove, true);
      window.removeEventListener('mousedown', GLUT.onMouseButtonDown, true);
      window.removeEventListener('mouseup', GLUT.onMouseButtonUp, true);
      window.removeEventListener('touchstart', GLUT.touchHandler, true);
      window.removeEventListener('touchmove', GLUT.touchHandler, true);
      window.removeEventListener('touchend', GLUT.touchHandler, true);
      if (Module['onProgramEnd'])
        Module['onProgramEnd'](code);
    },

    // The menu opens at the pointer. A press that opens it and a release
    // on an entry after moving there chooses; a release where the press was
    // leaves it open, for a click on an entry. A press off the menu, or Esc,
    // closes it and calls nothing. A finger's tap is a press and a release
    // in one place, so a tap opens the menu and a tap on an entry chooses.
    showMenu: function(menu, x, y) {
      var element = document.createElement('div');
      element.className = 'glut-menu';
      element.setAttribute('role', 'menu');
      menu.entries.forEach(function(entry, index) {
        var item = document.createElement('div');
        item.className = 'glut-menu-entry';
        item.setAttribute('role', 'menuitem');
        item.dataset.entry = index;
        item.textContent = entry.label;
        element.appendChild(item);
      });
      element.style.left = (x + window.scrollX) + 'px';
      element.style.top = (y + window.scrollY) + 'px';
      document.body.appendChild(element);
      WebGlut.openMenu = {menu: menu, element: element, pressAt: {x: x, y: y}, pressedEntry: null};
    },

    closeMenu: function() {
      var open = WebGlut.openMenu;
      if (!open)
        return;
      WebGlut.openMenu = null;
      open.element.remove();
    },

    entryAt: function(x, y) {
      var open = WebGlut.openMenu;
      var hit = document.elementFromPoint(x, y);
      if (!open || !hit || !open.element.contains(hit) || hit.dataset.entry === undefined)
        return null;
      return open.menu.entries[Number(hit.dataset.entry)];
    },

    choose: function(entry) {
      var menu = WebGlut.openMenu.menu;
      WebGlut.closeMenu();
      WebGlut.callProgram(function() {
        {{{ makeDynCall('vi', 'menu.callback') }}}(entry.value);
      });
    },

    onPointerDown: function(event) {
      if (WebGlut.ended)
        return;
      var open = WebGlut.openMenu;
      if (open) {
        event.preventDefault();
        open.pressAt = null;
        open.pressedEntry = WebGlut.entryAt(event.clientX, event.clientY);
        if (!open.pressedEntry)
          WebGlut.closeMenu();
        return;
      }
      var menu = WebGlut.menus[WebGlut.buttonMenus[event.button]];
      if (event.target !== Module['canvas'] || !menu)
        return;
      event.preventDefault();
      WebGlut.showMenu(menu, event.clientX, event.clientY);
    },

    onPointerUp: function(event) {
      var open = WebGlut.openMenu;
      if (!open)
        return;
      event.preventDefault();
      var entry = WebGlut.entryAt(event.clientX, event.clientY);
      if (open.pressAt) {
        // The release of the press that opened the menu.
        var still = Math.abs(event.clientX - open.pressAt.x) < 3 &&
                    Math.abs(event.clientY - open.pressAt.y) < 3;
        open.pressAt = null;
        if (entry && !still)
          WebGlut.choose(entry);
        return;
      }
      if (entry && entry === open.pressedEntry)
        WebGlut.choose(entry);
      else
        open.pressedEntry = null;
    },

    onKeyDown: function(event) {
      if (WebGlut.openMenu && event.key === 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        WebGlut.closeMenu();
      }
    },
  },

  // Emscripten's GLUT runs idle from a 4 ms timer, about 240 passes a second
  // against 60 frames, so the cube would spin four times too fast; here the
  // loop's pass, redraw then idle, runs once per display frame, so the speed
  // follows the screen's refresh as on a desktop.
  glutIdleFunc__deps: ['$GLUT'],
  glutIdleFunc: function(func) {
    GLUT.idleFunc = func;
  },

  glutPostRedisplay__deps: ['$WebGlut'],
  glutPostRedisplay: function() {
    WebGlut.redisplayPending = true;
  },

  glutMainLoop__deps: ['$WebGlut', '$GLUT'],
  glutMainLoop: function() {
    window.addEventListener('pointerdown', WebGlut.onPointerDown, true);
    window.addEventListener('pointerup', WebGlut.onPointerUp, true);
    window.addEventListener('keydown', WebGlut.onKeyDown, true);
    WebGlut.redisplayPending = true;
    requestAnimationFrame(WebGlut.frame);
    // As Emscripten's own loop does: main unwinds and the page's frames
    // drive the program from here on.
    throw 'unwind';
  },

  // Emscripten's GLUT has no menus at all: these three are undefined at
  // link time. The menu is drawn by the page (its look is page.css's).
  glutCreateMenu__deps: ['$WebGlut'],
  glutCreateMenu: function(callback) {
    WebGlut.menus.push({callback: callback, entries: []});
    WebGlut.currentMenu = WebGlut.menus.length - 1;
    return WebGlut.menus.length; // GLUT's menu identifiers start at 1
  },

  glutAddMenuEntry__deps: ['$WebGlut'],
  glutAddMenuEntry: function(label, value) {
    WebGlut.menus[WebGlut.currentMenu].entries.push({label: UTF8ToString(label), value: value});
  },

  glutAttachMenu__deps: ['$WebGlut'],
  glutAttachMenu: function(button) {
    WebGlut.buttonMenus[button] = WebGlut.currentMenu;
  },

  // The emulation writes a normal only inside glBegin and glEnd; outside it
  // throws "Cannot set properties of null". Outside, GL sets the current
  // normal, which every vertex then takes: the generic value of the normal
  // attribute, to which the emulation binds a_normal in every program.
  glNormal3f__deps: ['$GL', '$GLImmediateSetup', '$GLEmulation'],
  glNormal3f: function(x, y, z) {
    if (GLImmediate.mode < 0) {
      GLctx.vertexAttrib3f(GLImmediate.NORMAL, x, y, z);
      return;
    }
    GLImmediate.vertexData[GLImmediate.vertexCounter++] = x;
    GLImmediate.vertexData[GLImmediate.vertexCounter++] = y;
    GLImmediate.vertexData[GLImmediate.vertexCounter++] = z;
    GLImmediate.addRendererComponent(GLImmediate.NORMAL, 3, GLctx.FLOAT);
  },

  // The emulation logs "TODO" for every shade model. WebGL interpolates a
  // triangle's colours, which is GL_SMOOTH, the model the program asks for;
  // only GL_FLAT, which it cannot draw, is worth a word.
  glShadeModel: function(mode) {
    if (mode != 0x1D01 /* GL_SMOOTH */)
      err('glShadeModel: only GL_SMOOTH is drawn');
  },

  // From separate client arrays the emulation copies `count` vertices from
  // vertex 0 whatever `first` is, then keeps the copy for the next draw,
  // whose own arrays it no longer reads. So every draw points each enabled
  // array at its vertex `first`, from the pointer the program gave, and
  // draws from 0, and the arrays are read anew each time.
  glDrawArrays__deps: ['$GL', '$GLImmediateSetup', '$GLEmulation', '$WebGlemu'],
  glDrawArrays: function(mode, first, count) {
    if (GLImmediate.totalEnabledClientAttributes == 0 && mode <= 6) {
      GLctx.drawArrays(mode, first, count);
      return;
    }
    if (GLctx.currentArrayBufferBinding) {
      GLImmediate.prepareClientAttributes(count, false);
      GLImmediate.mode = mode;
      GLImmediate.flush(null, first);
      GLImmediate.mode = -1;
      return;
    }
    WebGlemu.recordPointers();
    var attributes = GLImmediate.clientAttributes;
    for (var i = 0; i < attributes.length; i++) {
      var attr = attributes[i];
      if (!GLImmediate.enabledClientAttributes[i] || !attr)
        continue;
      var vertexBytes = attr.size * GL.byteSizeByType[attr.type - GL.byteSizeByTypeRoot];
      attr.pointer = attr.programPointer + first * Math.max(attr.stride, vertexBytes);
    }
    GLImmediate.modifiedClientAttributes = true;
    GLImmediate.prepareClientAttributes(count, false);
    GLImmediate.mode = mode;
    GLImmediate.vertexData = HEAPF32.subarray(GLImmediate.vertexPointer >> 2,
                                             (GLImmediate.vertexPointer + count * GLImmediate.stride) >> 2);
    GLImmediate.firstVertex = 0;
    GLImmediate.lastVertex = count;
    GLImmediate.flush(null, 0);
    GLImmediate.mode = -1;
  },

  // The pointer each client array was given by the program, which the
  // emulation overwrites with that of its own copy.
  $WebGlemu__deps: ['$GLImmediateSetup'],
  $WebGlemu: {
    recorded: false,
    recordPointers: function() {
      if (WebGlemu.recorded)
        return;
      WebGlemu.recorded = true;
      GLImmediate.clientAttributes.forEach(function(attr) {
        if (attr)
          attr.programPointer = attr.pointer;
      });
      var setClientAttribute = GLImmediate.setClientAttribute;
      GLImmediate.setClientAttribute = function(name, size, type, stride, pointer) {
        setClientAttribute(name, size, type, stride, pointer);
        GLImmediate.clientAttributes[name].programPointer = pointer;
      };
    },
  },
});
