// The content pack is fetched while the game's code downloads and compiles; main() runs once it has
// arrived or failed, and takes it from here.
var rtContent = null;
var rtContentSettled = fetch('runtoss.data')
  .then(function(response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response.arrayBuffer();
  })
  .then(function(bytes) {
    rtContent = new Uint8Array(bytes);
  }, function(e) {
    err('runtoss: the content pack runtoss.data could not be fetched (' + e.message + ')');
  });
Module['preRun'] = function() {
  addRunDependency('content');
  rtContentSettled.then(function() {
    removeRunDependency('content');
  });
};
