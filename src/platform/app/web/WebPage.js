// The page side of the web backend, run before the game's module starts: the data directory
// mounted from IndexedDB, the DOM listeners that feed WebInput, the hidden text field that
// brings up a phone's keyboard, the browser's back as the back key, full screen and landscape
// on the first tap, sound through Web Audio, the camera, sharing, reminders, and the status the
// page reports (Module.zentaraStatus()).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var kDataDir = '/data';
  var canvas = document.getElementById('canvas');
  var textField = document.getElementById('zentara-text');
  var page = { firstFrameMs: null, syncing: false, wanted: 0, gyroSeen: false };
  Module.zentaraPage = page;
  Module.canvas = canvas;

  // The store is read from IndexedDB before main opens it.
  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir(kDataDir);
    FS.mount(IDBFS, {}, kDataDir);
    ENV.ZENTARA_DATA_DIR = kDataDir;
    addRunDependency('zentara-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('zentara: the saved data could not be read from IndexedDB', error);
      removeRunDependency('zentara-data');
    });
  }]);

  function call(name, types, args) { if (page.running) Module.ccall(name, null, types, args); }

  // A write is kept once a sync that began after it has finished; one sync runs at a time.
  page.sync = function (generation) {
    page.wanted = Math.max(page.wanted, generation);
    if (page.syncing) return;
    page.syncing = true;
    var upTo = page.wanted;
    FS.syncfs(false, function (error) {
      page.syncing = false;
      Module.ccall('zentara_synced', null, ['number', 'number'], [upTo, error ? 0 : 1]);
      if (page.wanted > upTo) page.sync(page.wanted);
    });
  };
  window.addEventListener('pagehide', function () { if (page.running) FS.syncfs(false, function () {}); });

  page.firstFrame = function () { page.firstFrameMs = performance.now(); };
  Module.zentaraStatus = function () {
    if (!page.running) return { loading: true };
    var status = JSON.parse(UTF8ToString(Module.ccall('zentara_status', 'number', [], [])));
    status.firstFrameMs = page.firstFrameMs;
    status.keyboard = document.activeElement === textField;
    return status;
  };
  Module.onRuntimeInitialized = function () { page.running = true; };

  function where(e) {
    var box = canvas.getBoundingClientRect();
    return [e.clientX - box.left, e.clientY - box.top];
  }

  // The first tap or click: full screen, the screen held sideways, sound allowed.
  var firstGesture = true;
  function gesture() {
    if (!firstGesture) return;
    firstGesture = false;
    var root = document.documentElement;
    if (root.requestFullscreen) root.requestFullscreen().then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
    if (!audio.paused) (page.audioContexts || []).forEach(function (context) { if (context.resume) context.resume(); });
  }

  canvas.addEventListener('mousedown', function (e) { gesture(); var p = where(e); call('zentara_mouse', ['number', 'number', 'number', 'number'], [e.button, p[0], p[1], 1]); });
  window.addEventListener('mouseup', function (e) { var p = where(e); call('zentara_mouse', ['number', 'number', 'number', 'number'], [e.button, p[0], p[1], 2]); });
  window.addEventListener('mousemove', function (e) { var p = where(e); call('zentara_mouse', ['number', 'number', 'number', 'number'], [0, p[0], p[1], 0]); });
  canvas.addEventListener('wheel', function (e) { e.preventDefault(); call('zentara_wheel', ['number'], [-Math.sign(e.deltaY)]); }, { passive: false });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  function touches(phase) {
    return function (e) {
      e.preventDefault();  // no scrolling, zooming or emulated mouse events
      if (phase === 1) gesture();
      for (var i = 0; i < e.changedTouches.length; ++i) {
        var t = e.changedTouches[i], p = where(t);
        call('zentara_touch', ['number', 'number', 'number', 'number'], [t.identifier, p[0], p[1], phase]);
      }
    };
  }
  canvas.addEventListener('touchstart', touches(1), { passive: false });
  canvas.addEventListener('touchmove', touches(0), { passive: false });
  canvas.addEventListener('touchend', touches(2), { passive: false });
  canvas.addEventListener('touchcancel', touches(3), { passive: false });

  // Keys go to the game as keys; their characters only while the hidden field is not focused,
  // which otherwise reports them itself (with what a phone's keyboard composes or pastes).
  function typing() { return document.activeElement === textField; }
  window.addEventListener('keydown', function (e) {
    call('zentara_key', ['string', 'number'], [e.code || e.key, 1]);
    if (!typing() && e.key && e.key.length === 1 && !e.ctrlKey && !e.metaKey) call('zentara_text', ['string'], [e.key]);
    if (['Tab', 'Backspace', 'Escape', ' ', 'ArrowUp', 'ArrowDown'].indexOf(e.key) >= 0 && !typing()) e.preventDefault();
  });
  window.addEventListener('keyup', function (e) { call('zentara_key', ['string', 'number'], [e.code || e.key, 0]); });
  textField.addEventListener('input', function (e) {
    if (e.isComposing) return;
    if (textField.value) call('zentara_text', ['string'], [textField.value]);
    textField.value = '';
  });
  textField.addEventListener('compositionend', function (e) {
    if (e.data) call('zentara_text', ['string'], [e.data]);
    textField.value = '';
  });
  page.showKeyboard = function (show) {
    if (show) { textField.value = ''; textField.focus({ preventScroll: true }); } else textField.blur();
  };

  // The browser's back button is the game's back key; the page stays.
  history.replaceState({ zentara: 'base' }, '');
  history.pushState({ zentara: 'game' }, '');
  window.addEventListener('popstate', function () {
    call('zentara_key', ['string', 'number'], ['Escape', 1]);
    call('zentara_key', ['string', 'number'], ['Escape', 0]);
    history.pushState({ zentara: 'game' }, '');
  });

  // The back camera for the passthrough views (BrowserCamera): a hidden video element of the
  // getUserMedia stream, each new picture drawn into a canvas and copied into the game's memory.
  page.cameraOpen = function (width, height) {
    var camera = { video: document.createElement('video'), canvas: document.createElement('canvas'), time: -1, error: '' };
    page.camera = camera;
    camera.video.muted = true;
    camera.video.playsInline = true;
    navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment', width: { ideal: width }, height: { ideal: height } }, audio: false })
      .then(function (stream) { camera.stream = stream; camera.video.srcObject = stream; return camera.video.play(); })
      .catch(function (e) { camera.error = String((e && e.name) || e); console.warn('zentara: no camera:', camera.error); });
  };
  page.askCamera = function () {
    var answer = function (granted) {
      page.cameraAnswers = (page.cameraAnswers || 0) + 1;
      Module.ccall('zentara_permission_answered', null, ['number'], [granted ? 1 : 0]);
    };
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) { answer(false); return; }
    navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment' }, audio: false })
      .then(function (stream) { stream.getTracks().forEach(function (t) { t.stop(); }); answer(true); })
      .catch(function () { answer(false); });
  };
  page.cameraClose = function () {
    if (page.camera && page.camera.stream) page.camera.stream.getTracks().forEach(function (t) { t.stop(); });
    page.camera = null;
  };
  page.cameraNewWidth = function () {
    var c = page.camera;
    return c && c.video.readyState >= 2 && c.video.currentTime !== c.time ? c.video.videoWidth : 0;
  };
  page.cameraHeight = function () { return page.camera ? page.camera.video.videoHeight : 0; };
  page.cameraRead = function (pointer, w, h) {
    var c = page.camera;
    c.time = c.video.currentTime;
    c.canvas.width = w;
    c.canvas.height = h;
    var g = c.canvas.getContext('2d', { willReadFrequently: true });
    g.setTransform(1, 0, 0, -1, 0, h);
    g.drawImage(c.video, 0, 0, w, h);
    HEAPU8.set(g.getImageData(0, 0, w, h).data, pointer);
    page.cameraFrames = (page.cameraFrames || 0) + 1;
  };

  // Sharing: the browser's share sheet where it can share the picture (else 0: the game's own
  // panel), the clipboard API behind the panel's buttons, and files handed over as downloads.
  function fileOf(path, type) {
    var name = path.substring(path.lastIndexOf('/') + 1);
    return new File([FS.readFile(path)], name, { type: type });
  }
  page.share = function (title, text, path) {
    if (!navigator.share || !navigator.canShare) return 0;
    var data = { title: title, text: text };
    try { if (path) data.files = [fileOf(path, 'image/png')]; } catch (e) { return 0; }
    if (!navigator.canShare(data)) return 0;
    navigator.share(data).then(function () { page.shared = (page.shared || 0) + 1; }).catch(function (e) {
      if (e && e.name === 'AbortError') return;  // the player closed the sheet
      console.warn('zentara: the share sheet failed:', String((e && e.name) || e));
      Module.ccall('zentara_share_failed', null, [], []);
    });
    return 1;
  };
  page.copyText = function (text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) { console.warn('zentara: no clipboard'); return; }
    navigator.clipboard.writeText(text).then(function () { page.copiedText = (page.copiedText || 0) + 1; })
      .catch(function (e) { console.warn('zentara: the text was not copied:', String((e && e.name) || e)); });
  };
  page.copyImage = function (path) {
    if (!navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem === 'undefined') return 0;
    var blob;
    try { blob = new Blob([FS.readFile(path)], { type: 'image/png' }); } catch (e) { return 0; }
    navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })])
      .then(function () { page.copiedImages = (page.copiedImages || 0) + 1; })
      .catch(function (e) { console.warn('zentara: the picture was not copied:', String((e && e.name) || e)); });
    return 1;
  };
  page.download = function (path, type) {
    var file;
    try { file = fileOf(path, type); } catch (e) { return 0; }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    page.downloads = (page.downloads || 0) + 1;
    return 1;
  };

  // Sound (WebMixer): one Web Audio context, the clips as buffers, each voice a buffer source
  // through a gain node. Browsers start the context suspended until a gesture (gesture() above).
  var audio = { context: null, buffers: {}, voices: {}, nextBuffer: 1, paused: false };
  page.voicesStarted = 0;
  page.audioOpen = function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try { audio.context = new Context(); } catch (e) { console.warn('zentara: no sound:', String(e)); return 0; }
    page.audioContexts = [audio.context];
    return 1;
  };
  page.audioClose = function () {
    if (audio.context) audio.context.close();
    audio.context = null;
    audio.buffers = {};
    audio.voices = {};
    page.audioContexts = [];
  };
  page.audioState = function () { return audio.context ? audio.context.state : 'none'; };
  page.audioBuffer = function (pointer, count, channels, rate) {
    var frames = Math.floor(count / channels), buffer;
    try { buffer = audio.context.createBuffer(channels, frames, rate); } catch (e) { return 0; }
    var samples = HEAPF32.subarray(pointer >> 2, (pointer >> 2) + frames * channels);
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var i = 0; i < frames; ++i) out[i] = samples[i * channels + c];
    }
    var id = audio.nextBuffer++;
    audio.buffers[id] = buffer;
    return id;
  };
  page.audioFree = function (id) { delete audio.buffers[id]; };
  page.audioStart = function (voice, buffer, volume, pitch, loop) {
    var context = audio.context;
    if (!context || !audio.buffers[buffer]) return;
    var source = context.createBufferSource(), gain = context.createGain();
    source.buffer = audio.buffers[buffer];
    source.playbackRate.value = pitch;
    source.loop = !!loop;
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(context.destination);
    source.onended = function () { delete audio.voices[voice]; };
    source.start();
    audio.voices[voice] = { source: source, gain: gain };
    page.voicesStarted++;
  };
  page.audioStop = function (voice) {
    var v = audio.voices[voice];
    if (!v) return;
    delete audio.voices[voice];
    try { v.source.stop(); } catch (e) {}
  };
  page.audioVolume = function (voice, volume) { var v = audio.voices[voice]; if (v) v.gain.gain.value = volume; };
  page.audioPaused = function (paused) {
    audio.paused = paused;
    if (!audio.context) return;
    if (paused) audio.context.suspend(); else audio.context.resume().catch(function () {});
  };

  // Reminders: shown by the Notification API while the page is open (1 shown or asked, 0 no
  // notifications in this browser, -1 blocked), and their timers as timeouts of the page.
  page.notify = function (title, body, id) {
    if (typeof Notification === 'undefined') return 0;
    var show = function () { try { new Notification(title, { body: body, tag: 'zentara-' + id }); } catch (e) {} };
    if (Notification.permission === 'granted') { show(); return 1; }
    if (Notification.permission === 'denied') return -1;
    Notification.requestPermission().then(function (answer) { if (answer === 'granted') show(); });
    return 1;
  };
  page.timers = {};
  page.startTimer = function (unit, delayMs) {
    page.timers[unit] = setTimeout(function () {
      delete page.timers[unit];
      Module.ccall('zentara_timer_due', null, ['string'], [unit]);
    }, Math.min(delayMs, 2147483647));
  };
  page.stopTimer = function (unit) {
    if (page.timers[unit]) { clearTimeout(page.timers[unit]); delete page.timers[unit]; }
  };

  // Sensors: a page without them gets no events, or events whose values are all null.
  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }
  window.addEventListener('deviceorientation', function (e) {
    if (e.alpha === null && e.beta === null && e.gamma === null) return;
    call('zentara_orientation', ['number', 'number', 'number', 'number'], [e.alpha || 0, e.beta || 0, e.gamma || 0, screenAngle()]);
  });
  window.addEventListener('devicemotion', function (e) {
    var g = e.accelerationIncludingGravity;
    if (!g || (g.x === null && g.y === null && g.z === null)) return;
    call('zentara_motion', ['number', 'number', 'number'], [g.x || 0, g.y || 0, g.z || 0]);
  });
})();
