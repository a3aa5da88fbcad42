// The page's events for the browser host (main_web.cpp), each handed on as the few numbers it needs;
// pointer positions are CSS pixels from the canvas's top left corner.
mergeInto(LibraryManager.library, {
  rt_page_listen__deps: ['rt_page_touch', 'rt_page_mouse', 'rt_page_hidden', 'rt_page_unload', 'rt_page_context'],
  rt_page_listen: function() {
    var canvas = document.getElementById('canvas');
    var on = function(target, type, handle) {
      target.addEventListener(type, handle, false);
    };
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type, kind) {
      on(canvas, type, function(e) {
        var box = canvas.getBoundingClientRect();
        for (var i = 0; i < e.changedTouches.length; ++i) {
          var t = e.changedTouches[i];
          _rt_page_touch(kind, t.identifier, t.clientX - box.left, t.clientY - box.top);
        }
        // No scrolling, zooming or mouse events made up from the touch.
        e.preventDefault();
      });
    });
    var mouse = function(kind) {
      return function(e) {
        if (kind != 1 && e.button != 0) return;
        var box = canvas.getBoundingClientRect();
        _rt_page_mouse(kind, e.clientX - box.left, e.clientY - box.top);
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
    on(window, 'beforeunload', function() {
      _rt_page_unload();
    });
    on(canvas, 'webglcontextlost', function(e) {
      // Asks the browser to restore the context.
      e.preventDefault();
      _rt_page_context(0);
    });
    on(canvas, 'webglcontextrestored', function() {
      _rt_page_context(1);
    });
  },
});
