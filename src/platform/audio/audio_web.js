// Web Audio for the browser build's back end (audio_web.cpp): decoded clips are AudioBuffers, each
// source is a gain node that one buffer source at a time plays into, and one-shots share a small pool.
// Browsers keep the context suspended until a gesture, so every touch, click or key asks it to run,
// also after the system interrupted it (a call, the page hidden on a phone).
mergeInto(LibraryManager.library, {
  // `held`: the game is paused; `muted`: the page's host keeps the sound off. Either keeps the context
  // suspended against the gestures that wake it.
  $rtAudio: {ctx: null, buffers: [], voices: {}, shots: [], held: false, muted: false},

  rt_audio_open__deps: ['$rtAudio'],
  rt_audio_open: function() {
    var Context = globalThis['AudioContext'] || globalThis['webkitAudioContext'];
    if (!Context) return 0;
    try {
      rtAudio.ctx = new Context();
    } catch (e) {
      return 0;
    }
    var wake = function() {
      if (!rtAudio.held && !rtAudio.muted && rtAudio.ctx.state != 'running') rtAudio.ctx.resume();
    };
    ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
      document.addEventListener(type, wake, true);
    });
    return 1;
  },

  // The clip's index, or -1 when Web Audio refuses it (a sample rate it does not take).
  rt_audio_buffer__deps: ['$rtAudio'],
  rt_audio_buffer: function(pcm, count, rate) {
    try {
      var buffer = rtAudio.ctx.createBuffer(1, Math.max(count, 1), rate);
      var samples = buffer.getChannelData(0);
      for (var i = 0; i < count; ++i) samples[i] = HEAP16[(pcm >> 1) + i] / 32768;
      return rtAudio.buffers.push(buffer) - 1;
    } catch (e) {
      return -1;
    }
  },

  $rtAudioNewVoice__deps: ['$rtAudio'],
  $rtAudioNewVoice: function() {
    var gain = rtAudio.ctx.createGain();
    gain.connect(rtAudio.ctx.destination);
    return {gain: gain, node: null};
  },

  $rtAudioVoice__deps: ['$rtAudio', '$rtAudioNewVoice'],
  $rtAudioVoice: function(id) {
    return rtAudio.voices[id] || (rtAudio.voices[id] = rtAudioNewVoice());
  },

  // Older Safari throws when a buffer source that already ended is stopped again.
  $rtAudioHush: function(voice) {
    try {
      if (voice.node) voice.node.stop();
    } catch (e) {
    }
    voice.node = null;
  },

  $rtAudioPlayOn__deps: ['$rtAudio', '$rtAudioHush'],
  $rtAudioPlayOn: function(voice, buffer, volume, loop) {
    rtAudioHush(voice);
    voice.gain.gain.value = volume;
    var node = voice.node = rtAudio.ctx.createBufferSource();
    node.buffer = rtAudio.buffers[buffer];
    node.loop = loop;
    node.connect(voice.gain);
    node.start();
  },

  rt_audio_play__deps: ['$rtAudioVoice', '$rtAudioPlayOn'],
  rt_audio_play: function(id, buffer, volume, loop) {
    rtAudioPlayOn(rtAudioVoice(id), buffer, volume, !!loop);
  },

  // A one-shot takes the pool's oldest voice, cutting what that still played, so a burst of cues stays
  // bounded.
  rt_audio_shot__deps: ['$rtAudio', '$rtAudioNewVoice', '$rtAudioPlayOn'],
  rt_audio_shot: function(buffer, volume, voices) {
    var shots = rtAudio.shots;
    var voice = shots.length < voices ? rtAudioNewVoice() : shots.shift();
    rtAudioPlayOn(voice, buffer, volume, false);
    shots.push(voice);
  },

  rt_audio_stop__deps: ['$rtAudio', '$rtAudioHush'],
  rt_audio_stop: function(id) {
    if (rtAudio.voices[id]) rtAudioHush(rtAudio.voices[id]);
  },

  rt_audio_volume__deps: ['$rtAudio'],
  rt_audio_volume: function(id, volume) {
    if (rtAudio.voices[id]) rtAudio.voices[id].gain.gain.value = volume;
  },

  // The game is paused (the page hidden): the context stops its clock and output until the game
  // resumes; a gesture in between does not wake it.
  rt_audio_suspend__deps: ['$rtAudio'],
  rt_audio_suspend: function(suspended) {
    rtAudio.held = !!suspended;
    if (suspended || rtAudio.muted) rtAudio.ctx.suspend();
    else rtAudio.ctx.resume();
  },

  rt_audio_release__deps: ['$rtAudio', '$rtAudioHush'],
  rt_audio_release: function(id) {
    var voice = rtAudio.voices[id];
    if (!voice) return;
    rtAudioHush(voice);
    voice.gain.disconnect();
    delete rtAudio.voices[id];
  },
});
