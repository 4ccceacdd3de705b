// The page around the game: canvas, sound, input, storage and the result screen. The game
// (seaward.js and .wasm) calls the Seaward object; everything it asks for is here.
'use strict';

const Seaward = (() => {
  const params = new URLSearchParams(location.search);
  const request = {
    fast: params.get('fast') === '1',
    speed: Math.min(8, Math.max(0.25, Number(params.get('speed')) || 1)),
    keysUrl: params.get('keys'),
    keysFile: false,
    maxReads: Math.max(0, Math.floor(Number(params.get('maxReads')) || 0)),
  };

  const kWidth = 320, kHeight = 200;
  const kDataKey = 'seaward/DATA.TXT';
  const kCheckKey = 'seaward/CHK.GME';
  // What the main program leaves for a player who has none yet: the first item is carried.
  const kFreshData = '"SEAWARD PLAYER"\r\n\x1a';

  const $ = (id) => document.getElementById(id);
  const screen = $('screen');
  const screenCtx = screen.getContext('2d');
  const view = $('view');
  const viewCtx = view.getContext('2d');
  const picture = screenCtx.createImageData(kWidth, kHeight);

  const page = {
    request,
    started: request.fast,
    paused: false,
    running: false,
    playAgain: false,
    queue: [],
  };

  // --- The picture: 320x200 as the page holds it, shown at 4:3, blown up by whole pixels
  // first so the last, smooth step to the window's size keeps the pixels even.
  function fitView() {
    const cssWidth = view.getBoundingClientRect().width || kWidth;
    const k = Math.max(1, Math.ceil((cssWidth * (window.devicePixelRatio || 1)) / kWidth));
    if (view.width !== kWidth * k || view.height !== kHeight * k) {
      view.width = kWidth * k;
      view.height = kHeight * k;
    }
    viewCtx.imageSmoothingEnabled = false;
    viewCtx.drawImage(screen, 0, 0, view.width, view.height);
  }
  window.addEventListener('resize', fitView);

  page.present = (rgba) => {
    picture.data.set(rgba);
    screenCtx.putImageData(picture, 0, 0);
    fitView();
    if (window.seawardFirstPictureMillis === undefined) {
      window.seawardFirstPictureMillis = performance.now();
      $('status').hidden = true;
    }
  };

  // --- The speaker: a square wave (WebAudio's oscillator is band-limited), switched on and
  // off with short ramps so tones neither click nor lose their phase from one to the next.
  const sound = {
    ctx: null,
    osc: null,
    gain: null,
    offset: 0, // audio time minus page time, in seconds
    last: 0, // the latest instant scheduled: events must stay in order
    scheduled: 0, // tones sent to the sound card, the last at lastHz
    lastHz: 0,
    kVolume: 0.08,
    kRamp: 0.0006,
    kLead: 0.02,
    start() {
      if (request.fast) return;
      try {
        if (!this.ctx) {
          const Context = window.AudioContext || window.webkitAudioContext;
          if (!Context) return;
          this.ctx = new Context();
          this.osc = this.ctx.createOscillator();
          this.osc.type = 'square';
          this.gain = this.ctx.createGain();
          this.gain.gain.value = 0;
          this.osc.connect(this.gain).connect(this.ctx.destination);
          this.osc.start();
        }
        if (this.ctx.state !== 'running' && !page.paused) this.ctx.resume();
      } catch (e) {
        console.warn('seaward: no sound:', e);
        this.ctx = null;
      }
    },
    when(pageMillis) {
      const now = this.ctx.currentTime;
      const drift = now - performance.now() / 1000 - this.offset;
      if (Math.abs(drift) > 0.05) this.offset += drift;
      const t = Math.max(pageMillis / 1000 + this.offset + this.kLead, now, this.last);
      this.last = t;
      return t;
    },
    tone(startMillis, hz, lengthMillis) {
      if (!this.ctx || this.ctx.state !== 'running') return;
      const t = this.when(startMillis);
      const end = this.when(startMillis + lengthMillis);
      this.osc.frequency.setValueAtTime(hz, t);
      this.gain.gain.setTargetAtTime(this.kVolume, t, this.kRamp);
      this.gain.gain.setTargetAtTime(0, end, this.kRamp);
      this.scheduled += 1;
      this.lastHz = hz;
    },
    silence(atMillis) {
      if (!this.ctx || this.ctx.state !== 'running') return;
      this.gain.gain.setTargetAtTime(0, this.when(atMillis), this.kRamp);
    },
    setPaused(paused) {
      if (!this.ctx) return;
      if (paused) {
        this.gain.gain.cancelScheduledValues(0);
        this.gain.gain.setTargetAtTime(0, this.ctx.currentTime, this.kRamp);
        this.last = 0;
      } else {
        this.ctx.resume();
      }
    },
  };
  page.sound = sound;

  // --- Input. Characters go to the game's type-ahead buffer as typed (lower case too: the
  // game itself ignores it); the arrow keys steer as 4, 6, 8 and 2.
  const kArrows = { ArrowLeft: '4', ArrowRight: '6', ArrowUp: '8', ArrowDown: '2' };

  function answer() {
    // The first key, click or tap: the start card goes, the sound may start, a pause ends.
    sound.start();
    if (!page.started) {
      page.started = true;
      return true;
    }
    if (page.paused) {
      page.paused = false;
      return true;
    }
    return false;
  }

  function typed(ch) {
    if (page.running && !page.paused) page.queue.push({ kind: 1, a: ch.charCodeAt(0) });
  }

  window.addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    if (!$('result').hidden) return; // the result screen's button takes Enter and space
    const ch = kArrows[e.key] || (e.key.length === 1 ? e.key : null);
    const pauseKey = e.key === 'Escape' || e.key === 'Pause';
    if (ch || pauseKey) e.preventDefault();
    if (!e.repeat && answer()) return;
    if (pauseKey) {
      if (page.running && page.started && !e.repeat) page.paused = true;
      return;
    }
    if (ch && ch >= ' ' && ch <= '~') typed(ch);
  });
  view.addEventListener('pointerdown', () => answer());
  document.addEventListener('visibilitychange', () => {
    if (document.hidden && page.running && page.started) page.paused = true;
  });

  // The on-screen pad; a held button repeats like a held key.
  const pad = $('pad');
  function showPad() {
    pad.hidden = false;
    document.body.classList.add('touch');
    fitView();
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showPad();
  window.addEventListener('touchstart', showPad, { once: true, passive: true });
  for (const button of pad.querySelectorAll('button')) {
    let timer = null;
    const stop = () => {
      clearTimeout(timer);
      timer = null;
      button.classList.remove('active');
    };
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (answer()) return;
      button.classList.add('active');
      const key = button.dataset.key;
      typed(key);
      const again = (delay) => {
        timer = setTimeout(() => {
          typed(key);
          again(100);
        }, delay);
      };
      again(400);
    });
    for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
      button.addEventListener(type, stop);
    }
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  // The gamepad steers as the joystick: the left stick (or the d-pad) gives the game port's
  // readings, 0 to 200 and 100 at rest; A fires, B stops and restarts.
  const gamepad = { x: 100, y: 100, a: false, b: false, polledAt: 0 };
  function axisReading(v) {
    return Math.round(((Math.max(-1, Math.min(1, v || 0)) + 1) / 2) * 200);
  }
  function pollGamepad() {
    if (!navigator.getGamepads) return;
    const pads = Array.from(navigator.getGamepads()).filter((p) => p && p.connected);
    if (pads.length === 0) return;
    const p = pads[0];
    const pressed = (i) => !!(p.buttons[i] && p.buttons[i].pressed);
    let x = axisReading(p.axes[0]);
    let y = axisReading(p.axes[1]);
    if (pressed(14) !== pressed(15)) x = pressed(14) ? 0 : 200;
    if (pressed(12) !== pressed(13)) y = pressed(12) ? 0 : 200;
    if (x !== gamepad.x || y !== gamepad.y) {
      gamepad.x = x;
      gamepad.y = y;
      page.queue.push({ kind: 2, a: x, b: y });
    }
    for (const [index, name, button] of [[0, 'a', 0], [1, 'b', 4]]) {
      const down = pressed(index);
      if (down && !gamepad[name]) {
        if (!answer()) page.queue.push({ kind: 3, a: button });
      }
      gamepad[name] = down;
    }
  }
  window.addEventListener('gamepadconnected', () => sound.start());

  // Back to the game as soon as the browser has done what is waiting (drawing, input).
  const channel = new MessageChannel();
  const resumes = [];
  channel.port1.onmessage = () => resumes.shift()?.();
  page.yieldNow = () =>
    new Promise((resolve) => {
      resumes.push(resolve);
      channel.port2.postMessage(0);
    });

  page.nextEvent = () => {
    const now = performance.now();
    if (page.queue.length === 0 && now - gamepad.polledAt > 8) {
      gamepad.polledAt = now;
      if (page.running && !page.paused) pollGamepad();
    }
    return page.queue.shift();
  };

  // --- Files. DATA.TXT lives in the browser's storage between visits; the game reads and
  // writes it in its data folder, as it would on a disk.
  function latin1(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 4096) {
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    }
    return s;
  }
  function bytesOf(text) {
    const out = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i) & 0xff;
    return out;
  }
  function base64(bytes) {
    return btoa(latin1(bytes));
  }
  const storage = {
    get(key) {
      try {
        return window.localStorage.getItem(key);
      } catch (e) {
        return null;
      }
    },
    set(key, value) {
      try {
        window.localStorage.setItem(key, value);
      } catch (e) {
        console.warn('seaward: the browser keeps no', key, e);
      }
    },
  };

  function prepareFiles(FS, keysText) {
    try {
      FS.mkdir('/data');
    } catch (e) {
      // the packed data made it already
    }
    FS.writeFile('/data/DATA.TXT', bytesOf(storage.get(kDataKey) ?? kFreshData));
    // The main program the game hands over to is this page's result screen; the game only
    // needs to find it.
    FS.writeFile('/data/MORVANTE', '# the page shows the result\n');
    FS.chmod('/data/MORVANTE', 0o755);
    if (keysText !== null) {
      FS.writeFile('/keys.txt', keysText);
      request.keysFile = true;
    }
  }

  // The first item of DATA.TXT's first line, as the result screen names the player.
  function playerName(text) {
    const line = text.split('\x1a')[0].split(/\r?\n/)[0];
    return line.replace(/^"|"$/g, '').trim();
  }

  page.gameOver = (json, pageBytes) => {
    page.running = false;
    page.paused = false;
    const files = {};
    for (const name of ['DATA.TXT', 'CHK.GME']) {
      try {
        files[name] = window.Module.FS.readFile('/data/' + name);
      } catch (e) {
        // not written: the run ended before the hand-over
      }
    }
    const state = JSON.parse(json);
    if (state.outcome === 'handed-over' && files['DATA.TXT']) {
      storage.set(kDataKey, latin1(files['DATA.TXT']));
      if (files['CHK.GME']) storage.set(kCheckKey, latin1(files['CHK.GME']));
    }
    window.seawardFiles = Object.fromEntries(
      Object.entries(files).map(([name, bytes]) => [name, base64(bytes)]),
    );
    window.seawardPage = base64(pageBytes);
    window.seawardStats = {
      keyReads: state.keyReads,
      runMillis: performance.now() - page.runStartMillis,
    };
    window.seawardResult = json;
    window.seawardRuns = (window.seawardRuns || 0) + 1;
    showResult(state, files['DATA.TXT'] ? playerName(latin1(files['DATA.TXT'])) : '');
  };

  // The player names the captain, as the main program would: the first item of DATA.TXT,
  // written in quotes, which the item cannot hold itself.
  function rename(name) {
    const FS = window.Module.FS;
    const clean = name.replace(/["\x00-\x1f\x7f-\uffff]/g, '').trim().slice(0, 40);
    let text;
    try {
      text = latin1(FS.readFile('/data/DATA.TXT'));
    } catch (e) {
      text = kFreshData;
    }
    if (!clean || clean === playerName(text)) return;
    const lines = text.split('\x1a')[0].split('\r\n');
    lines[0] = '"' + clean + '"';
    const renamed = lines.join('\r\n').replace(/(\r\n)?$/, '\r\n') + '\x1a';
    FS.writeFile('/data/DATA.TXT', bytesOf(renamed));
    storage.set(kDataKey, renamed);
  }

  function showResult(state, name) {
    let title = 'Game over';
    let text;
    if (state.outcome === 'handed-over') {
      text = 'Score ' + state.score + '\nLevel ' + state.level;
      if (state.caveSection >= 0) text += ', cavern section ' + state.caveSection;
    } else if (state.outcome === 'stopped') {
      title = 'Stopped';
      text = 'Score ' + state.score + '\n' + state.message;
    } else {
      title = 'The game stopped';
      text = state.message;
    }
    $('result-title').textContent = title;
    $('result-text').textContent = text;
    $('name').value = name;
    $('result').hidden = false;
    $('again').focus();
  }

  $('result').addEventListener('submit', (e) => {
    e.preventDefault();
    rename($('name').value);
    $('result').hidden = true;
    sound.start();
    page.playAgain = true;
  });
  page.takePlayAgain = () => {
    if (!page.playAgain) return false;
    page.playAgain = false;
    page.running = true;
    page.runStartMillis = performance.now();
    return true;
  };

  function fail(message) {
    $('status').hidden = false;
    $('status').textContent = message;
    window.seawardError = message;
  }

  // --- Start: the key script of the test hook first (from this page's own site only), then
  // the game.
  async function boot() {
    let keysText = null;
    if (request.keysUrl !== null) {
      const url = new URL(request.keysUrl, location.href);
      if (url.origin !== location.origin) throw new Error('keys must come from this site');
      const response = await fetch(url);
      if (!response.ok) throw new Error('no key script at ' + url.pathname);
      keysText = await response.text();
    }
    window.Module = {
      preRun: [() => prepareFiles(window.Module.FS, keysText)],
      onRuntimeInitialized: () => {
        page.running = true;
        page.runStartMillis = performance.now();
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort: (what) => fail('The game stopped: ' + what),
    };
    const script = document.createElement('script');
    script.src = 'seaward.js';
    script.onerror = () => fail('The game could not be loaded.');
    document.body.appendChild(script);
  }
  boot().catch((e) => fail(String(e.message || e)));

  return page;
})();
