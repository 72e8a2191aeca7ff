// The page's half of the browser backend, linked into stackwell.js by em++ (--js-library).
// The game's C++ calls these functions; pointer and key events call back into it.
var StackwellPage = {
  $SW: {
    canvas: null,
    ctx: null,
    ratio: 1,
    art: [],        // per frame: {svg, w, h, image, raster, white, scale}
    scale: 0,
    queue: [],      // frames still to decode, in catalogue order
    loading: 0,     // frames being decoded
    missing: false, // the frame being drawn lacks a picture not decoded yet
    load: function (job) {
      // Each SVG frame becomes an image that the browser decodes off the game's loop.
      var f = SW.art[job];
      if (f.loading || f.image) return;
      f.loading = true;
      SW.loading++;
      var url = URL.createObjectURL(new Blob([f.svg], { type: 'image/svg+xml' }));
      var image = new Image();
      var done = function (ok) {
        URL.revokeObjectURL(url);
        SW.loading--;
        if (ok) {
          f.image = image;
          f.svg = null;
        } else {
          console.warn('stackwell: art frame ' + job + ' could not be decoded');
        }
        SW.pump();
      };
      image.onload = function () { done(true); };
      image.onerror = function () { done(false); };
      image.src = url;
    },
    pump: function () {
      // The rest decode in the background, a few at a time, so frames asked for jump the queue.
      while (SW.loading < 4 && SW.queue.length) SW.load(SW.queue.shift());
    },
    shareState: 0,  // sw_share_state's answer for the latest share
    shareTurn: 0,   // counts shares, so a late answer to an older one is ignored
    audio: null,    // the AudioContext, made on the first touch
    clips: [],
    bus: null,      // where every play goes: the limiter before the speakers
    voices: [],     // per chain voice: the note playing in it, {source, gain}
    fade: function (voice, seconds) {
      var v = SW.voices[voice], now = SW.audio.currentTime;
      if (!v) return;
      v.gain.gain.setValueAtTime(v.gain.gain.value, now);
      v.gain.gain.linearRampToValueAtTime(0, now + seconds);
      v.source.stop(now + seconds);
      SW.voices[voice] = null;
    },
    colour: function (rgb) {
      return '#' + (0x1000000 + rgb).toString(16).slice(1);
    },
    // The browser's key names for the keys that the game names as SDL does.
    keyNames: { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Enter: 'Return',
                ' ': 'Space', Tab: 'Tab', Escape: 'Escape' },
    call: function (fn, text) {
      var bytes = lengthBytesUTF8(text) + 1, p = _malloc(bytes);
      stringToUTF8(text, p, bytes);
      Module[fn](p);
      _free(p);
    },
    // The standard Gamepad mapping's buttons, by SDL's names.
    padButtons: ['a', 'b', 'x', 'y', 'leftshoulder', 'rightshoulder', '', '', 'back', 'start', 'leftstick',
                 'rightstick', 'dpup', 'dpdown', 'dpleft', 'dpright', 'guide'],
    pad: null,      // the index of the controller played with: the first to send input
    held: {},       // what was down on it in the last frame, by name
    stick: [0, 0],  // which way each left-stick axis is pushed: -1, 0, +1
    setup: function () {
      if (SW.canvas) return;
      SW.canvas = document.getElementById('game');
      SW.ctx = SW.canvas.getContext('2d', { alpha: false });
      var c = SW.canvas;
      var pointer = null;  // one touch at a time, as on the phone
      function at(e) {
        var r = c.getBoundingClientRect();
        return [(e.clientX - r.left) * c.width / r.width, (e.clientY - r.top) * c.height / r.height];
      }
      function send(kind, e) {
        var p = at(e);
        Module['_sw_pointer'](kind, p[0], p[1]);
      }
      c.addEventListener('pointerdown', function (e) {
        SW.startAudio();
        if (pointer !== null || e.button > 0) return;
        pointer = e.pointerId;
        try { c.setPointerCapture(e.pointerId); } catch (err) {}
        send(0, e);
        e.preventDefault();
      });
      c.addEventListener('pointermove', function (e) {
        if (e.pointerId === pointer) send(1, e);
      });
      function up(e) {
        if (e.pointerId !== pointer) return;
        pointer = null;
        send(2, e);
      }
      c.addEventListener('pointerup', up);
      c.addEventListener('pointercancel', up);
      c.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      // A phone may reload or discard a page it hides: the game is kept first, as on quit.
      window.addEventListener('pagehide', function () { Module['_sw_hidden'](); });
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') Module['_sw_hidden'](); else Module['_sw_shown']();
      });
      window.addEventListener('keydown', function (e) {
        SW.startAudio();
        if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
        var name = SW.keyNames[e.key] || (e.key.length === 1 && e.key !== ' ' ? e.key.toUpperCase() : '');
        if (name === 'Tab' && e.shiftKey) name = 'Shift+Tab';
        if (!name) return;
        // The page neither scrolls nor moves its own focus on the game's keys.
        if (SW.keyNames[e.key]) e.preventDefault();
        SW.call('_sw_key', name);
      });
    },
    fit: function () {
      SW.setup();
      var c = SW.canvas, ratio = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(c.clientWidth * ratio)), h = Math.max(1, Math.round(c.clientHeight * ratio));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
      }
    },
    paint: function (frame) {
      // One raster per frame at the current scale, from the image the browser decoded.
      var f = SW.art[frame];
      if (!f.image || f.scale === SW.scale) return;
      var w = Math.max(1, Math.ceil(f.w * SW.scale - 1e-6)), h = Math.max(1, Math.ceil(f.h * SW.scale - 1e-6));
      var r = document.createElement('canvas');
      r.width = w;
      r.height = h;
      r.getContext('2d').drawImage(f.image, 0, 0, w, h);
      f.raster = r;
      f.white = null;
      f.scale = SW.scale;
    },
    whiteOf: function (f) {
      if (!f.white) {
        var r = document.createElement('canvas');
        r.width = f.raster.width;
        r.height = f.raster.height;
        var x = r.getContext('2d');
        x.drawImage(f.raster, 0, 0);
        x.globalCompositeOperation = 'source-in';
        x.fillStyle = '#fff';
        x.fillRect(0, 0, r.width, r.height);
        f.white = r;
      }
      return f.white;
    },
    startAudio: function () {
      if (SW.audio) {
        if (SW.audio.state === 'suspended') SW.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try { SW.audio = new Context(); } catch (err) { return; }
      Module['_sw_audio_started'](SW.audio.sampleRate);
    },
  },

  sw_canvas_width: function () { SW.fit(); return SW.canvas.width; },
  sw_canvas_height: function () { SW.fit(); return SW.canvas.height; },

  sw_begin: function (window_rgb, background_rgb, left, top, width, height, fills) {
    var x = SW.ctx;
    SW.missing = false;
    if (window.stackwell) window.stackwell.draws = (window.stackwell.draws || 0) + 1;  // read by the browser tests
    x.setTransform(1, 0, 0, 1, 0, 0);
    x.globalAlpha = 1;
    x.fillStyle = SW.colour(fills ? background_rgb : window_rgb);
    x.fillRect(0, 0, SW.canvas.width, SW.canvas.height);
    x.save();
    if (!fills) {
      x.fillStyle = SW.colour(background_rgb);
      x.fillRect(Math.round(left), Math.round(top), Math.round(width), Math.round(height));
      x.beginPath();
      x.rect(Math.round(left), Math.round(top), Math.round(width), Math.round(height));
      x.clip();
    }
  },
  sw_begin_within: function (background_rgb, left, top, width, height) {
    // The rest of the canvas keeps its picture; a picture still missing stays missing.
    var x = SW.ctx;
    if (window.stackwell) window.stackwell.draws = (window.stackwell.draws || 0) + 1;
    x.setTransform(1, 0, 0, 1, 0, 0);
    x.globalAlpha = 1;
    x.save();
    x.beginPath();
    x.rect(left, top, width, height);
    x.clip();
    x.fillStyle = SW.colour(background_rgb);
    x.fillRect(left, top, width, height);
  },
  sw_end: function () { SW.ctx.restore(); },

  sw_rect: function (x, y, w, h, rgb, alpha) {
    var c = SW.ctx;
    c.globalAlpha = alpha;
    c.fillStyle = SW.colour(rgb);
    c.fillRect(x, y, w, h);
    c.globalAlpha = 1;
  },
  sw_gradient: function (x, y, w, h, top_rgb, bottom_rgb, alpha) {
    var c = SW.ctx, g = c.createLinearGradient(0, y, 0, y + h);
    g.addColorStop(0, SW.colour(top_rgb));
    g.addColorStop(1, SW.colour(bottom_rgb));
    c.globalAlpha = alpha;
    c.fillStyle = g;
    c.fillRect(x, y, w, h);
    c.globalAlpha = 1;
  },
  sw_text: function (text, x, y, pixels, rgb, alpha, align) {
    var c = SW.ctx;
    c.globalAlpha = alpha;
    c.fillStyle = SW.colour(rgb);
    c.font = '900 ' + pixels + 'px StackwellRoboto, sans-serif';
    c.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    c.textBaseline = 'alphabetic';
    // Centred on y by its capital letters, as on the desktop (Roboto's caps are 0.711 em).
    c.fillText(UTF8ToString(text), x, y + pixels * 0.711 / 2);
    c.globalAlpha = 1;
  },

  sw_art_add: function (job, svg, w, h) {
    SW.art[job] = { svg: UTF8ToString(svg), w: w, h: h, image: null, loading: false, raster: null, white: null, scale: 0 };
    SW.queue.push(job);
    SW.pump();
  },
  sw_art_scale: function (scale) { SW.scale = scale; },
  sw_frame_complete: function () { return SW.missing ? 0 : 1; },
  sw_sprite: function (job, x, y, ox, oy, w, h, xscale, yscale, angle, alpha, white) {
    var f = SW.art[job];
    if (!f) return;
    if (!f.image) {
      // Not decoded yet: asked for first, and the frame is not the whole picture.
      SW.load(job);
      SW.missing = true;
      return;
    }
    SW.paint(job);
    var c = SW.ctx;
    c.save();
    c.globalAlpha = alpha;
    c.translate(x, y);
    if (angle) c.rotate(-angle * Math.PI / 180);
    if (xscale !== 1 || yscale !== 1) c.scale(xscale, yscale);
    c.drawImage(white ? SW.whiteOf(f) : f.raster, -ox, -oy, w, h);
    c.restore();
  },

  sw_audio_bus: function (curve, points, range) {
    // Headroom, then the limiter's curve: a wave shaper reads [-1, 1], so the sum comes
    // down by `range` first and the curve spans [-range, range].
    if (!SW.audio) return;
    var shape = new Float32Array(points);
    for (var i = 0; i < points; i++) shape[i] = HEAPF32[(curve >> 2) + i];
    var down = SW.audio.createGain(), shaper = SW.audio.createWaveShaper();
    down.gain.value = 1 / range;
    shaper.curve = shape;
    shaper.oversample = '2x';
    down.connect(shaper);
    shaper.connect(SW.audio.destination);
    SW.bus = down;
  },
  sw_audio_clip: function (clip, samples, count, rate) {
    if (!SW.audio) return;
    var buffer = SW.audio.createBuffer(1, Math.max(1, count), rate);
    var data = buffer.getChannelData(0);
    for (var i = 0; i < count; i++) data[i] = HEAP16[(samples >> 1) + i] / 32768;
    SW.clips[clip] = buffer;
  },
  sw_audio_play: function (clip, volume, voice) {
    if (!SW.audio || !SW.clips[clip] || volume <= 0) return;
    var source = SW.audio.createBufferSource(), gain = SW.audio.createGain();
    source.buffer = SW.clips[clip];
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(SW.bus || SW.audio.destination);
    if (voice >= 0) {
      SW.fade(voice, 0.005);  // faded already, as a rule: a chain note fades two notes on
      SW.voices[voice] = { source: source, gain: gain };
    }
    source.start();
  },
  sw_audio_fade: function (voice, seconds) {
    if (SW.audio) SW.fade(voice, seconds);
  },

  sw_poll_pads: function () {
    if (!navigator.getGamepads) return;
    var pads = navigator.getGamepads();
    if (SW.pad !== null && !pads[SW.pad]) {  // unplugged: the next pad to speak takes over
      SW.pad = null;
      SW.held = {};
    }
    var down = function (b) { return b && (b.pressed || b.value > 0.5); };
    if (SW.pad === null) {
      for (var i = 0; i < pads.length && SW.pad === null; i++) {
        var g = pads[i];
        if (!g) continue;
        var speaks = g.buttons.some(down) || (g.axes.length > 1 && (Math.abs(g.axes[0]) > 0.5 || Math.abs(g.axes[1]) > 0.5));
        if (speaks) {
          SW.pad = i;
          SW.held = {};
          SW.stick = [0, 0];
        }
      }
      if (SW.pad === null) return;
    }
    var pad = pads[SW.pad];
    for (var k = 0; k < SW.padButtons.length && k < pad.buttons.length; k++) {
      var name = SW.padButtons[k];
      if (!name) continue;
      var now = down(pad.buttons[k]);
      if (now && !SW.held[name]) SW.call('_sw_pad', name);
      SW.held[name] = now;
    }
    // The left stick steps once each time it is pushed past the dead zone (0.5), and
    // again only after it has come back inside 0.25.
    var ways = [['dpleft', 'dpright'], ['dpup', 'dpdown']];
    for (var a = 0; a < 2 && a < pad.axes.length; a++) {
      var v = pad.axes[a];
      if (SW.stick[a] !== 0 && v * SW.stick[a] < 0.25) SW.stick[a] = 0;
      if (SW.stick[a] === 0 && Math.abs(v) >= 0.5) {
        SW.stick[a] = v > 0 ? 1 : -1;
        SW.call('_sw_pad', ways[a][v > 0 ? 1 : 0]);
      }
    }
  },
  sw_storage_get: function (key, length) {
    var value = null;
    try { value = window.localStorage.getItem(UTF8ToString(key)); } catch (err) {}
    if (value === null) return 0;
    var whole = typeof value.isWellFormed === 'function' ? value.isWellFormed() : !/[\ud800-\udfff]/.test(value);
    if (!whole) value = value.replace(/[\ud800-\udfff]/g, '\ufffd') + '\u0000';
    var bytes = lengthBytesUTF8(value), p = _malloc(bytes + 1);
    stringToUTF8(value, p, bytes + 1);
    HEAP32[length >> 2] = bytes;
    return p;
  },
  sw_storage_set: function (key, value) {
    // setItem replaces the value whole or throws (a full quota): never half a save.
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (err) {
      return 0;
    }
  },

  sw_storage_copy: function (from, to) {
    try {
      var value = window.localStorage.getItem(UTF8ToString(from));
      if (value !== null) window.localStorage.setItem(UTF8ToString(to), value);
      return 1;
    } catch (err) {
      return 0;
    }
  },

  sw_display_width: function () { return window.innerWidth; },
  sw_display_height: function () { return window.innerHeight; },
  sw_online: function () { return navigator.onLine ? 1 : 0; },
  sw_open_url: function (url) { window.open(UTF8ToString(url), '_blank', 'noopener'); },
  sw_message: function (text) {
    var box = document.getElementById('message');
    if (!box) return;
    box.querySelector('p').textContent = UTF8ToString(text);
    box.hidden = false;
  },
  // Shares through the browser's sheet where it has one (1), else onto the clipboard (2);
  // 0 when it has neither. The outcome arrives later: sw_share_state.
  sw_share: function (text, link) {
    var t = UTF8ToString(text), url = UTF8ToString(link), turn = ++SW.shareTurn;
    var settle = function (state) { if (turn === SW.shareTurn) SW.shareState = state; };
    SW.shareState = 0;
    if (navigator.share) {
      navigator.share({ text: t, url: url }).then(function () { settle(1); }, function (e) {
        // The player closing the sheet is no failure: nothing to say.
        if (!e || e.name !== 'AbortError') console.warn('stackwell: the share sheet failed: ' + e);
        settle(3);
      });
      return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(t).then(function () { settle(2); }, function (e) {
        console.warn('stackwell: the clipboard refused the share: ' + e);
        settle(4);
      });
      return 2;
    }
    return 0;
  },
  // 0 under way, 1 shared through the sheet, 2 copied, 3 cancelled, 4 failed.
  sw_share_state: function () { return SW.shareState; },
  sw_fetch: function (id, method, url, headers, body) {
    var init = { method: UTF8ToString(method), headers: {}, cache: 'no-store' };
    UTF8ToString(headers).split('\n').forEach(function (line) {
      var at = line.indexOf(': ');
      if (at > 0) init.headers[line.slice(0, at)] = line.slice(at + 2);
    });
    if (init.method !== 'GET') init.body = UTF8ToString(body);
    var done = false;
    var answer = function (status, text, retry) {
      if (done) return;
      done = true;
      // The largest answer the game takes, as on the desktop.
      if (text.length > 1048576) { status = 0; text = ''; }
      var bytes = lengthBytesUTF8(text) + 1, p = _malloc(bytes);
      stringToUTF8(text, p, bytes);
      _sw_fetch_done(id, status, p, retry);
      _free(p);
    };
    if (typeof AbortController === 'function') {
      var ctl = new AbortController();
      init.signal = ctl.signal;
      setTimeout(function () { ctl.abort(); }, 15000);
    }
    // A failure is the game's to handle, quietly: nothing goes to the console.
    fetch(UTF8ToString(url), init).then(function (r) {
      var retry = parseInt(r.headers.get('Retry-After'), 10);
      return r.text().then(function (text) { answer(r.status, text, isNaN(retry) ? -1 : retry); });
    }).catch(function () { answer(0, '', -1); });
  },
  sw_page_origin: function () {
    var origin = location.origin, bytes = lengthBytesUTF8(origin) + 1, p = _malloc(bytes);
    stringToUTF8(origin, p, bytes);
    return p;
  },
  sw_page_link: function () {
    var link = location.origin + location.pathname, bytes = lengthBytesUTF8(link) + 1, p = _malloc(bytes);
    stringToUTF8(link, p, bytes);
    return p;
  },
  sw_safe_inset: function (bottom) {
    // The notch and the home indicator, as CSS lays them out (env(safe-area-inset-*)).
    // They change only with the window's size (a turn, an install), so the style is read
    // once a size rather than every frame.
    var size = window.innerWidth + 'x' + window.innerHeight;
    if (Module.safeInsetsFor !== size) {
      var probe = document.getElementById('safe');
      var style = probe && getComputedStyle(probe);
      Module.safeInsets = style ? [parseFloat(style.paddingTop) || 0, parseFloat(style.paddingBottom) || 0] : [0, 0];
      Module.safeInsetsFor = size;
    }
    return Module.safeInsets[bottom ? 1 : 0];
  },
  sw_vibrate: function (ms) {
    // Browsers refuse (and complain) before the player's first touch.
    var touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    if (navigator.vibrate && touched) try { navigator.vibrate(ms); } catch (err) {}
  },
  sw_reduced_motion: function () {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },
  sw_announce: function (text) {
    var live = document.getElementById('announce');
    if (!live) return;
    // Emptied first, so the same words said twice are said again.
    live.textContent = '';
    var t = UTF8ToString(text);
    setTimeout(function () { live.textContent = t; }, 50);
  },
  sw_first_frame: function () {
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
    window.stackwell = window.stackwell || {};
    window.stackwell.firstFrameMs = performance.now();
  },
};
for (var name in StackwellPage) {
  if (name.indexOf('sw_') === 0) StackwellPage[name + '__deps'] = ['$SW'];
}
mergeInto(LibraryManager.library, StackwellPage);
