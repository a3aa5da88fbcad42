// The start of the browser build, before main(): the content pack is fetched while the game's code
// downloads and compiles, and the code itself is fetched here too, so that a file that cannot be
// fetched or arrives damaged is told to the player in the page's words (rtShowProblem, web/page's
// index.html) with a Retry that tries again in place, instead of the toolchain's raw abort.
var rtContent = null;

// Fetches the content pack (packed, unpack_web.js) into rtContent; resolves either way (rtContent stays
// null on failure).
// `fresh` passes by the browser's cache, for a retry after a damaged pack.
function rtFetchContent(fresh) {
  return fetch('runtoss.data', {cache: fresh ? 'reload' : 'no-cache'})
      .then(function(response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      })
      .then(
          function(bytes) {
            // A pack that cannot be unpacked goes to the reader as it came, which refuses it as damaged.
            var got = new Uint8Array(bytes);
            try {
              rtContent = rtUnpack(got);
            } catch (e) {
              rtContent = got;
            }
          },
          function(e) {
            err('runtoss: the content pack runtoss.data could not be fetched (' + e.message + ')');
          });
}

// Tells the player what went wrong: 'download', 'damaged', 'webgl', 'lost' or 'crash'; `retry` is
// what the page's Retry button does (none: the page reloads, or offers no Retry where it cannot help).
function rtProblem(kind, retry) {
  var show = window['rtShowProblem'];
  if (show) show(kind, retry);
}

var rtContentSettled = rtFetchContent(false);
Module['preRun'] = function() {
  addRunDependency('content');
  rtContentSettled.then(function() {
    removeRunDependency('content');
  });
};

// The game's code, packed (unpack_web.js): a fetch that fails, or a pack or module that is damaged, is
// told to the player, and Retry fetches it again (past the browser's cache when it was damaged).
Module['instantiateWasm'] = function(imports, receive) {
  var attempt = function(fresh) {
    var failedAt = 'download';
    fetch('runtoss.wasm', {cache: fresh ? 'reload' : 'no-cache'})
        .then(function(response) {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          failedAt = 'damaged';
          return response.arrayBuffer();
        })
        .then(function(bytes) {
          return WebAssembly.instantiate(rtUnpack(new Uint8Array(bytes)), imports);
        })
        .then(
            function(made) {
              receive(made['instance'], made['module']);
            },
            function(e) {
              err('runtoss: the game\'s code runtoss.wasm could not be ' +
                  (failedAt == 'download' ? 'fetched' : 'started') + ' (' + e.message + ')');
              rtProblem(failedAt, function() {
                attempt(failedAt == 'damaged');
              });
            });
  };
  attempt(false);
  return {};
};
