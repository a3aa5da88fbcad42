// The page's side of the browser host (main_web.cpp): the canvas, its WebGL 2 context and its events,
// each handed on as the few numbers the host needs, and the window into the game for tests. Pointer
// positions are in canvas pixels from the canvas's top left corner.
mergeInto(LibraryManager.library, {
  $rtCanvas: function() {
    return document.getElementById('canvas');
  },

  // Canvas pixels of a point given in CSS pixels of the window.
  $rtCanvasPoint__deps: ['$rtCanvas'],
  $rtCanvasPoint: function(clientX, clientY) {
    var canvas = rtCanvas(), box = canvas.getBoundingClientRect();
    return [
      (clientX - box.left) * canvas.width / (box.width || 1), (clientY - box.top) * canvas.height / (box.height || 1)
    ];
  },

  // An element that takes the device's safe-area insets as its padding, so they can be read.
  $rtSafeArea: function() {
    var probe = document.getElementById('rt-safe-area');
    if (!probe) {
      probe = document.createElement('div');
      probe.id = 'rt-safe-area';
      probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;' +
          'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) ' +
          'env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    return [style.paddingLeft, style.paddingBottom, style.paddingRight, style.paddingTop].map(parseFloat);
  },

  // Writes width, height and the safe-area insets (left, bottom, right, top) in canvas pixels to `size`.
  rt_page_fit__deps: ['$rtCanvas', '$rtSafeArea'],
  rt_page_fit: function(size) {
    var canvas = rtCanvas(), box = canvas.getBoundingClientRect(), ratio = devicePixelRatio || 1;
    var width = Math.round(box.width * ratio), height = Math.round(box.height * ratio);
    if (width < 1 || height < 1) return 0;
    if (canvas.width != width) canvas.width = width;
    if (canvas.height != height) canvas.height = height;
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
    var insets = rtSafeArea();
    for (var i = 0; i < 4; ++i) HEAP32[(size >> 2) + 2 + i] = Math.round((insets[i] || 0) * ratio);
    return 1;
  },

  rt_page_gl__deps: ['$rtCanvas', '$GL'],
  rt_page_gl: function(antialias) {
    var handle = GL.createContext(rtCanvas(), {
      majorVersion: 2,
      minorVersion: 0,
      alpha: false,
      depth: true,
      stencil: false,
      antialias: antialias != 0,
      premultipliedAlpha: true,
      preserveDrawingBuffer: false,
      powerPreference: 'high-performance',
      failIfMajorPerformanceCaveat: false
    });
    return handle && GL.makeContextCurrent(handle) ? handle : 0;
  },

  // window.runtoss, a small window into the running game for tests and tools: the driver's dump and
  // script lines, the rectangle of an interface element, the screen, the scene's name, the display
  // frames shown and the game steps run, and the notice the player is shown.
  $rtDriver__deps: [
    'runtoss_dump', 'runtoss_run', 'runtoss_rect', 'runtoss_screen', 'runtoss_scene', 'runtoss_frames', 'runtoss_steps',
    'runtoss_notice'
  ],
  $rtDriver__postset: 'rtDriver();',
  $rtDriver: function() {
    var ask = function(question, text) {
      var top = stackSave();
      var answer = UTF8ToString(question(allocateUTF8OnStack(text)));
      stackRestore(top);
      return answer;
    };
    window['runtoss'] = {
      'dump': function(what) {
        return JSON.parse(ask(_runtoss_dump, what));
      },
      'run': function(script) {
        return ask(_runtoss_run, script);
      },
      'rect': function(path) {
        var r = ask(_runtoss_rect, path).split(' ').map(Number);
        return r.length == 4 ? {'x': r[0], 'y': r[1], 'width': r[2], 'height': r[3]} : null;
      },
      // The canvas in pixels and the interface's scale (canvas pixels per interface pixel).
      'screen': function() {
        var r = UTF8ToString(_runtoss_screen()).split(' ').map(Number);
        return {'width': r[0], 'height': r[1], 'scale': r[2]};
      },
      'scene': function() {
        return UTF8ToString(_runtoss_scene());
      },
      'frames': function() {
        return _runtoss_frames();
      },
      'steps': function() {
        return _runtoss_steps();
      },
      'notice': function() {
        return UTF8ToString(_runtoss_notice());
      }
    };
  },

  rt_page_listen__deps: [
    '$rtCanvas', '$rtCanvasPoint', '$rtDriver', 'rt_page_touch', 'rt_page_mouse', 'rt_page_hidden', 'rt_page_unload',
    'rt_page_context'
  ],
  rt_page_listen: function() {
    var canvas = rtCanvas(), status = document.getElementById('status');
    // The game is running: the page's loading line goes.
    if (status) status.hidden = true;
    var on = function(target, type, handle) {
      target.addEventListener(type, handle, false);
    };
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type, kind) {
      on(canvas, type, function(e) {
        for (var i = 0; i < e.changedTouches.length; ++i) {
          var t = e.changedTouches[i], p = rtCanvasPoint(t.clientX, t.clientY);
          _rt_page_touch(kind, t.identifier, p[0], p[1]);
        }
        // No scrolling, zooming or mouse events made up from the touch.
        e.preventDefault();
      });
    });
    var mouse = function(kind) {
      return function(e) {
        if (kind != 1 && e.button != 0) return;
        var p = rtCanvasPoint(e.clientX, e.clientY);
        _rt_page_mouse(kind, p[0], p[1]);
        e.preventDefault();
      };
    };
    on(canvas, 'mousedown', mouse(0));
    // Moves and releases are followed outside the canvas too, so a drag that leaves it still ends.
    on(window, 'mousemove', mouse(1));
    on(window, 'mouseup', mouse(2));
    on(document, 'visibilitychange', function() {
      _rt_page_hidden(document.hidden);
    });
    // Closing the tab, leaving for another page or a phone putting the browser away: the last moment
    // the progress can be kept.
    on(window, 'pagehide', function() {
      _rt_page_unload();
    });
    // A lost context is asked back; when the browser has not given it back after a while, the player
    // is told and offered a reload.
    var lostTimer = 0;
    on(canvas, 'webglcontextlost', function(e) {
      e.preventDefault();
      _rt_page_context(0);
      clearTimeout(lostTimer);
      lostTimer = setTimeout(function() {
        rtProblem('lost', null);
      }, 5000);
    });
    on(canvas, 'webglcontextrestored', function() {
      clearTimeout(lostTimer);
      _rt_page_context(1);
    });
  },
});
