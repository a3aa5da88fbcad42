// The publishing bridge's page side (bridge_web.cpp): window.runtossHost, an object a publisher sets
// before the game starts, with any of
//   loadingFinished(), gameplayStart(), gameplayStop(), happyMoment()   the game's moments
//   showAd(kind)   kind 'interstitial' or 'rewarded'; returns (a promise of) 'shown', 'rewarded',
//                  'skipped' or 'failed'
//   storage        {get(key), set(key, value)}, each returning a value or a promise of one
//   onMute(listener), onPause(listener)   the game hands over a listener the portal calls with
//                  true or false when it mutes or pauses the game
// web/bridge-example.js is a sample. A bridge that throws, answers nonsense or never answers costs an
// advert or a save, never the game: answers time out, and saves fall back to localStorage. Members are
// read by quoted names, so the minifier leaves the publisher's names alone.
mergeInto(LibraryManager.library, {
  $rtBridge: {
    adTimeoutMs: 60000, // an advert that has not ended by then failed (the bridge's adTimeoutMs, if it sets one)
    storageTimeoutMs: 5000 // a save that is not read back by then is read from this device instead
  },

  $rtBridgeHost: function() {
    var host = globalThis['runtossHost'];
    return host && typeof host == 'object' ? host : null;
  },

  // Calls the bridge's `name` with `args`; the bridge's own failures stay in the console.
  $rtBridgeCall__deps: ['$rtBridgeHost'],
  $rtBridgeCall: function(name, args) {
    var host = rtBridgeHost(), fn = host && host[name];
    if (typeof fn != 'function') return undefined;
    try {
      return fn.apply(host, args || []);
    } catch (e) {
      console.warn('runtoss: the host bridge\'s ' + name + ' failed: ' + e);
      return undefined;
    }
  },

  // A promise of `value` (or of what it promises) that gives up with `fallback` after `ms`.
  $rtBridgeSettle: function(value, ms, fallback) {
    return new Promise(function(resolve) {
      var timer = setTimeout(function() {
        resolve(fallback);
      }, ms);
      Promise.resolve(value).then(function(v) {
        clearTimeout(timer);
        resolve(v);
      }, function() {
        clearTimeout(timer);
        resolve(fallback);
      });
    });
  },

  rt_bridge_moment__deps: ['$rtBridgeCall'],
  rt_bridge_moment: function(name) {
    rtBridgeCall(UTF8ToString(name));
  },

  rt_bridge_has_ads__deps: ['$rtBridgeHost'],
  rt_bridge_has_ads: function() {
    var host = rtBridgeHost();
    return host && typeof host['showAd'] == 'function' ? 1 : 0;
  },

  // Shows an advert of `kind` through the bridge and answers rt_bridge_ad_done(token, outcome) once:
  // 0 shown, 1 rewarded, 2 skipped, 3 failed (also for a throw, an unknown answer or a time-out).
  rt_bridge_show_ad__deps: ['$rtBridge', '$rtBridgeHost', '$rtBridgeCall', '$rtBridgeSettle', 'rt_bridge_ad_done'],
  rt_bridge_show_ad: function(kind, token) {
    var asked = rtBridgeCall('showAd', [UTF8ToString(kind)]);
    var wait = +(rtBridgeHost() || {})['adTimeoutMs'] || rtBridge.adTimeoutMs;
    rtBridgeSettle(asked, wait, 'failed').then(function(answer) {
      var outcome = ['shown', 'rewarded', 'skipped'].indexOf(answer);
      _rt_bridge_ad_done(token, outcome < 0 ? 3 : outcome);
    });
  },

  // Hands the portal a listener for its mute and pause: rt_bridge_portal(0 mute / 1 pause, on).
  rt_bridge_listen__deps: ['$rtBridgeCall', 'rt_bridge_portal'],
  rt_bridge_listen: function() {
    ['onMute', 'onPause'].forEach(function(name, what) {
      rtBridgeCall(name, [function(on) {
        _rt_bridge_portal(what, on ? 1 : 0);
      }]);
    });
  },

  // The portal mutes the game's sound, or lets it play again unless the game is paused.
  rt_bridge_mute__deps: ['$rtAudio'],
  rt_bridge_mute: function(muted) {
    rtAudio.muted = !!muted;
    if (!rtAudio.ctx) return;
    if (muted) rtAudio.ctx.suspend();
    else if (!rtAudio.held) rtAudio.ctx.resume();
  },

  // Before the game starts: with the bridge's storage, the save item `key` is read through it and the
  // preference store's page storage (globalThis.rtPageStorage, localStorage's shape) becomes the bridge,
  // mirrored into localStorage where the page has one. A save whose write to the bridge had not been
  // confirmed when the page went is newer on this device, and is taken from here (and sent again).
  // Then rt_bridge_started() is called, at once without a bridge's storage.
  rt_bridge_begin__deps: ['$rtBridge', '$rtBridgeHost', '$rtBridgeSettle', 'rt_bridge_started', 'rt_bridge_says'],
  rt_bridge_begin: function(key) {
    key = UTF8ToString(key);
    var host = rtBridgeHost(), storage = host && host['storage'];
    if (!storage || typeof storage['get'] != 'function' || typeof storage['set'] != 'function') {
      _rt_bridge_started();
      return;
    }
    var local = null, unsent = key + '.unsent', broken = false, writes = 0, current = null;
    try {
      local = globalThis.localStorage;
      local.getItem(key);
    } catch (e) {
      local = null;
    }
    var localGet = function(k) {
      try {
        return local ? local.getItem(k) : null;
      } catch (e) {
        return null;
      }
    };
    var localSet = function(k, v) {
      if (!local) return false;
      try {
        local.setItem(k, v);
        return true;
      } catch (e) {
        return false;
      }
    };
    var breaks = function(why) {
      if (broken) return;
      broken = true;
      var text = 'the host bridge\'s storage ' + why + '; progress is kept on this device instead';
      var top = stackSave();
      _rt_bridge_says(allocateUTF8OnStack(text));
      stackRestore(top);
    };
    var send = function(v) {
      var n = ++writes;
      localSet(unsent, '1');
      var sent;
      try {
        sent = storage['set'](key, v);
      } catch (e) {
        sent = Promise.reject(e);
      }
      rtBridgeSettle(Promise.resolve(sent).then(function() {
        return true;
      }), rtBridge.storageTimeoutMs, false).then(function(ok) {
        if (!ok) return breaks('did not keep a save');
        if (n == writes && local) local.removeItem(unsent);
      });
    };
    var asked;
    try {
      asked = storage['get'](key);
    } catch (e) {
      asked = Promise.reject(e);
    }
    rtBridgeSettle(Promise.resolve(asked).then(function(v) {
      return {value: v};
    }), rtBridge.storageTimeoutMs, null).then(function(got) {
      var mine = localGet(key), theirs = got && got.value != null ? String(got.value) : null;
      if (!got) breaks('could not be read');
      current = localGet(unsent) != null && mine != null ? mine : theirs != null ? theirs : mine;
      globalThis['rtPageStorage'] = {
        'getItem': function(k) {
          return k == key ? current : localGet(k);
        },
        // Damaged copies set aside stay on this device; the save itself goes to the bridge.
        'setItem': function(k, v) {
          if (k != key) {
            if (!localSet(k, v)) throw new Error('localStorage refused ' + k);
            return;
          }
          current = v;
          var kept = localSet(k, v);
          if (!broken) send(v);
          else if (!kept) throw new Error('neither the host bridge nor localStorage keeps the save');
        }
      };
      if (got && current != null && current !== theirs) send(current);
      _rt_bridge_started();
    });
  },
});
