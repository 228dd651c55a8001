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
    firstFrameShown: false,
    wantedBuffer: null, // {width, height} from a change of size or ratio until a frame takes it
    menus: [],
    currentMenu: -1,
    buttonMenus: {},
    openMenu: null, // {menu, element, items, pressAt, pressedEntry} while a menu is shown
    pointer: null, // {x, y} while the pointer is over the canvas, from its moves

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
    // preceded by the buffer's new size and reshape if it has changed, then
    // idle. Nothing runs while a menu is open, as on the handheld, so the
    // cube stands still (the desktop's freeglut keeps its loop running under
    // a menu).
    frame: function() {
      if (WebGlut.ended)
        return;
      requestAnimationFrame(WebGlut.frame);
      if (WebGlut.openMenu)
        return;
      WebGlut.callProgram(function() {
        if (WebGlut.redisplayPending && GLUT.displayFunc) {
          WebGlut.redisplayPending = false;
          if (WebGlut.wantedBuffer)
            WebGlut.resizeBuffer();
          {{{ makeDynCall('v', 'GLUT.displayFunc') }}}();
          if (!WebGlut.firstFrameShown) {
            WebGlut.firstFrameShown = true;
            if (Module['onFirstFrame'])
              Module['onFirstFrame']();
          }
        }
        if (GLUT.idleFunc)
          {{{ makeDynCall('v', 'GLUT.idleFunc') }}}();
      });
    },

    // The window is the canvas, its size in CSS pixels set by the page; its
    // drawing buffer has a pixel for each of the screen's, its CSS size
    // times devicePixelRatio, so the cube is as sharp as the text beside it.
    // The size is sought when it may change, never by the frame: a
    // ResizeObserver sees the canvas's CSS size change, and a media query
    // that holds at the present ratio sees a zoom or a move to another
    // screen, and is asked afresh at the new ratio. Not the observer's
    // devicePixelContentBoxSize: under Chromium's device emulation, where
    // the tests take a phone's scale, it stays at the CSS size. A buffer the
    // GPU cannot hold is cut to the largest it can. The next frame takes the
    // size (resizeBuffer).
    followBuffer: function() {
      var canvas = Module['canvas'];
      var viewport = GLctx.getParameter(GLctx.MAX_VIEWPORT_DIMS);
      var largest = Math.min(GLctx.getParameter(GLctx.MAX_RENDERBUFFER_SIZE), viewport[0],
                             viewport[1]);
      function measure() {
        var ratio = window.devicePixelRatio || 1;
        WebGlut.wantedBuffer = {
          width: Math.min(largest, Math.max(1, Math.round(canvas.clientWidth * ratio))),
          height: Math.min(largest, Math.max(1, Math.round(canvas.clientHeight * ratio))),
        };
      }
      function watchRatio() {
        var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        query.addEventListener('change', function() {
          watchRatio();
          measure();
        }, {once: true});
      }
      measure();
      if (typeof ResizeObserver == 'function')
        new ResizeObserver(measure).observe(canvas);
      watchRatio();
    },

    // Gives the buffer the size sought, and reshape its size in pixels if
    // that changed, as a desktop's window size is in pixels. Resizing clears
    // the buffer, so it is done just before a frame draws into it.
    resizeBuffer: function() {
      var canvas = Module['canvas'], wanted = WebGlut.wantedBuffer;
      WebGlut.wantedBuffer = null;
      if (canvas.width != wanted.width)
        canvas.width = wanted.width;
      if (canvas.height != wanted.height)
        canvas.height = wanted.height;
      var width = GLctx.drawingBufferWidth, height = GLctx.drawingBufferHeight;
      if (width != WebGlut.reshapedWidth || height != WebGlut.reshapedHeight) {
        WebGlut.reshapedWidth = width;
        WebGlut.reshapedHeight = height;
        if (GLUT.reshapeFunc)
          {{{ makeDynCall('vii', 'GLUT.reshapeFunc') }}}(width, height);
      }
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
      window.removeEventListener('keydown', WebGlut.onKeyDown, true);
      window.removeEventListener('keyup', WebGlut.onKeyUp, true);
      if (Module['onProgramEnd'])
        Module['onProgramEnd'](code);
    },

    // The menu opens at the pointer. A press that opens it and a release
    // on an entry after moving there chooses; a release where the press was
    // leaves it open, for a click on an entry. A press off the menu, or Esc,
    // closes it and calls nothing. A finger's tap is a press and a release
    // in one place, so a tap opens the menu and a tap on an entry chooses;
    // a finger's press, drag and release chooses as the mouse's does, the
    // events being the pointer's, whatever points. It is moved back inside
    // the viewport where it would cross an edge, as freeglut moves a menu
    // back inside the screen.
    showMenu: function(menu, x, y) {
      var element = document.createElement('div');
      element.className = 'glut-menu';
      element.setAttribute('role', 'menu');
      var items = menu.entries.map(function(entry, index) {
        var item = document.createElement('div');
        item.className = 'glut-menu-entry';
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        item.dataset.entry = index;
        item.textContent = entry.label;
        element.appendChild(item);
        return item;
      });
      element.style.left = window.scrollX + 'px';
      element.style.top = window.scrollY + 'px';
      document.body.appendChild(element);
      var view = document.documentElement;
      var size = element.getBoundingClientRect();
      var left = Math.max(0, Math.min(x, view.clientWidth - size.width));
      var top = Math.max(0, Math.min(y, view.clientHeight - size.height));
      element.style.left = (left + window.scrollX) + 'px';
      element.style.top = (top + window.scrollY) + 'px';
      WebGlut.openMenu = {menu: menu, element: element, items: items, pressAt: {x: x, y: y},
                          pressedEntry: null};
    },

    // Focus returns to the canvas, whichever way the menu closed.
    closeMenu: function() {
      var open = WebGlut.openMenu;
      if (!open)
        return;
      WebGlut.openMenu = null;
      open.element.remove();
      if (!WebGlut.ended)
        Module['canvas'].focus({preventScroll: true});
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

    // The selected entry is the focused one: the pointer over an entry
    // selects it, and the arrows move from it.
    selectedIndex: function() {
      return WebGlut.openMenu.items.indexOf(document.activeElement);
    },

    select: function(index) {
      WebGlut.openMenu.items[index].focus({preventScroll: true});
    },

    // The pointer over an entry selects it, a finger's as the mouse's; the
    // pointer over the canvas is where a menu opened by the keyboard
    // appears. A finger's moves are its press's target's, so the point
    // tells what is under it.
    onPointerMove: function(event) {
      var hit = document.elementFromPoint(event.clientX, event.clientY);
      WebGlut.pointer = hit === Module['canvas'] ? {x: event.clientX, y: event.clientY} : null;
      var open = WebGlut.openMenu;
      var index = open ? open.items.indexOf(hit) : -1;
      if (index >= 0 && index != WebGlut.selectedIndex())
        WebGlut.select(index);
    },

    onPointerOut: function(event) {
      if (!event.relatedTarget)
        WebGlut.pointer = null;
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

    // The keyboard's way to the menu, as a desktop's context menus have it:
    // Shift+F10 or the Menu key opens the left button's menu at the pointer
    // if it is over the canvas, else at the canvas's centre, with its first
    // entry selected. While the menu is open it takes every key: Up and
    // Down move and wrap, Enter and Space choose, Escape closes choosing
    // nothing, and no key reaches the program. With it closed, every key
    // but the two that open it reaches the program as before.
    opensMenu: function(event) {
      return event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey);
    },

    onKeyDown: function(event) {
      var open = WebGlut.openMenu;
      if (!open) {
        var menu = WebGlut.menus[WebGlut.buttonMenus[0 /* GLUT_LEFT_BUTTON */]];
        var canvas = Module['canvas'];
        var onPage = event.target === canvas || event.target === document.body ||
                     event.target === document.documentElement;
        if (!WebGlut.opensMenu(event) || !menu || !onPage)
          return;
        event.preventDefault();
        event.stopImmediatePropagation();
        var at = WebGlut.pointer;
        if (!at) {
          var box = canvas.getBoundingClientRect();
          at = {x: box.left + box.width / 2, y: box.top + box.height / 2};
        }
        WebGlut.showMenu(menu, at.x, at.y);
        WebGlut.openMenu.pressAt = null;
        WebGlut.select(0);
        return;
      }
      event.preventDefault();
      event.stopImmediatePropagation();
      var count = open.items.length;
      var selected = WebGlut.selectedIndex();
      switch (event.key) {
      case 'ArrowDown':
        WebGlut.select(selected < 0 ? 0 : (selected + 1) % count);
        break;
      case 'ArrowUp':
        WebGlut.select(selected < 0 ? count - 1 : (selected + count - 1) % count);
        break;
      case 'Enter':
      case ' ':
        if (selected >= 0)
          WebGlut.choose(open.menu.entries[selected]);
        break;
      case 'Escape':
        WebGlut.closeMenu();
        break;
      }
    },

    onKeyUp: function(event) {
      if (WebGlut.openMenu) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    },

    // The browser's own context menu would cover the program's, which the
    // Menu key has just opened.
    onContextMenu: function(event) {
      if (WebGlut.openMenu)
        event.preventDefault();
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
    window.addEventListener('contextmenu', WebGlut.onContextMenu, true);
    window.addEventListener('pointermove', WebGlut.onPointerMove, true);
    window.addEventListener('pointerout', WebGlut.onPointerOut, true);
    // The menu's keys are seen before Emscripten's GLUT sees them, which
    // calls the program's callback: listeners on one target run in the
    // order they were added, so the toolkit's are added again after them.
    window.removeEventListener('keydown', GLUT.onKeydown, true);
    window.removeEventListener('keyup', GLUT.onKeyup, true);
    window.addEventListener('keydown', WebGlut.onKeyDown, true);
    window.addEventListener('keyup', WebGlut.onKeyUp, true);
    window.addEventListener('keydown', GLUT.onKeydown, true);
    window.addEventListener('keyup', GLUT.onKeyup, true);
    WebGlut.followBuffer();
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

  // The emulation sets the colour attribute's value even in a program whose
  // shader compiler dropped it, at location -1, which WebGL refuses with an
  // error and Firefox with a console warning. GL would set nothing for an
  // attribute that does not exist, so nothing is set.
  $WebGlemu__deps: ['$GLImmediateSetup', '$Browser'],
  $WebGlemu__postset: 'Browser.moduleContextCreatedCallbacks.push(WebGlemu.mendContext);',
  $WebGlemu: {
    mendContext: function() {
      var vertexAttrib4fv = GLctx.vertexAttrib4fv;
      GLctx.vertexAttrib4fv = function(index, value) {
        if (index >= 0)
          vertexAttrib4fv.call(GLctx, index, value);
      };
    },

    // The pointer each client array was given by the program, which the
    // emulation overwrites with that of its own copy.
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
