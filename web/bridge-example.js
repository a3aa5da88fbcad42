// A sample publishing bridge: every call the game makes is logged, adverts "play" for two seconds and
// answer as a portal's would, and saves go to localStorage under a prefix of the bridge's own. To
// publish on a portal, load its SDK, put this file before runtoss.js in index.html, and replace each
// body with the SDK's call: the moments with its loading/gameplay/happy events, showAd with its
// interstitial and rewarded adverts (answer 'rewarded' only when the reward was earned), storage with
// its save API, and wire its mute/pause events to the listeners the game hands over.
window.runtossHost = {
  loadingFinished() { console.log('bridge: loadingFinished'); },
  gameplayStart() { console.log('bridge: gameplayStart'); },
  gameplayStop() { console.log('bridge: gameplayStop'); },
  happyMoment() { console.log('bridge: happyMoment'); },

  // 'interstitial' or 'rewarded'; a promise of 'shown', 'rewarded', 'skipped' or 'failed'. A promise
  // that never settles counts as 'failed' after adTimeoutMs (60 s when unset).
  showAd(kind) {
    console.log('bridge: showAd ' + kind);
    return new Promise((done) => setTimeout(() => done(kind === 'rewarded' ? 'rewarded' : 'shown'), 2000));
  },

  // get and set may answer at once or with a promise; a failure makes the game keep its saves in
  // localStorage and say so once.
  storage: {
    get(key) { return localStorage.getItem('portal:' + key); },
    set(key, value) { localStorage.setItem('portal:' + key, value); },
  },

  // The game hands over a listener; call it with true or false when the portal mutes or pauses it.
  onMute(listener) { window.addEventListener('portal-mute', (e) => listener(e.detail)); },
  onPause(listener) { window.addEventListener('portal-pause', (e) => listener(e.detail)); },
};
