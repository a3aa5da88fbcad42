// The content pack is fetched while the game's code downloads and compiles; main() runs once it has
// arrived or failed, and takes it from here.
var rtContent = null;
var rtContentFetch = fetch('runtoss.data').then(function(response) {
  if (!response.ok) throw new Error('HTTP ' + response.status);
  return response.arrayBuffer();
});
Module['preRun'] = function() {
  addRunDependency('content');
  rtContentFetch
      .then(
          function(bytes) {
            rtContent = new Uint8Array(bytes);
          },
          function(e) {
            err('runtoss: the content pack runtoss.data could not be fetched (' + e.message + ')');
          })
      .then(function() {
        removeRunDependency('content');
      });
};
