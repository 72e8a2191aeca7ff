// The page's half of the browser backend, linked into stackwell.js by em++ (--js-library).
// The game's C++ calls these functions; pointer and key events call back into it.
var StackwellPage = {
  $SW: {
    canvas: null,
    ctx: null,
    art: [],        // per frame: {svg, w, h, image, raster, white, scale, queued, stale}
    scale: 0,
    urgent: [],     // frames a picture on display waits for, oldest first
    ahead: [],      // frames wanted soon, in the order asked
    decoding: 0,    // frames whose SVG the browser is decoding
    missing: false, // a drawing of this sw_draw call had no raster at all
    landed: false,  // a frame drawn without its raster (or at an old scale) has one now
    working: false, // an idle callback is asked for
    // Pictures are rasterised in the browser's idle time, never in the frame that first
    // draws them: an SVG painted on the main thread in the middle of play is a stall. A
    // frame is decoded by the browser (off the game's loop), then painted once at the
    // current scale into an ImageBitmap that every later frame draws as it is.
    want: function (job, urgent) {
      var f = SW.art[job];
      if (!f || (f.raster && f.scale === SW.scale)) return;
      if (f.queued !== (urgent ? 2 : 1) && !(f.queued === 2 && !urgent)) {
        f.queued = urgent ? 2 : 1;
        (urgent ? SW.urgent : SW.ahead).push(job);
      }
      if (urgent && !f.image) SW.decode(job);  // on its way at once
      SW.work();
    },
    work: function () {
      if (SW.working) return;
      SW.working = true;
      var idle = window.requestIdleCallback || function (run) {
        return setTimeout(function () { run({ timeRemaining: function () { return 8; }, didTimeout: true }); }, 1);
      };
      // A picture on display is waited for at most a few frames' time.
      idle(SW.idleWork, { timeout: SW.urgent.length ? 50 : 500 });
    },
    idleWork: function (deadline) {
      SW.working = false;
      var painted = 0;
      for (var pass = 0; pass < 2; pass++) {
        var list = pass === 0 ? SW.urgent : SW.ahead;
        for (var k = 0; k < list.length;) {
          // At least one picture a call, however busy the frame: a late picture beats none.
          if (painted > 0 && deadline.timeRemaining() < 4) { SW.work(); return; }
          var job = list[k], f = SW.art[job];
          if (f.raster && f.scale === SW.scale) { list.splice(k, 1); f.queued = 0; continue; }
          if (!f.image) {
            SW.decode(job);
            k++;
            continue;
          }
          list.splice(k, 1);
          f.queued = 0;
          SW.paint(job);
          painted++;
        }
      }
    },
    decode: function (job) {
      // The browser decodes a few SVG documents at a time, in the background.
      var f = SW.art[job];
      if (f.decoding || f.image || SW.decoding >= 4) return;
      f.decoding = true;
      SW.decoding++;
      var url = URL.createObjectURL(new Blob([f.svg], { type: 'image/svg+xml' }));
      var image = new Image();
      var done = function (ok) {
        URL.revokeObjectURL(url);
        SW.decoding--;
        f.decoding = false;
        if (ok) {
          f.image = image;
          f.svg = null;
          // A picture on display waits for it: painted at once, as it would be in the
          // frame that draws it, rather than after the next idle time.
          if (f.queued === 2) SW.paint(job);
        } else {
          console.warn('stackwell: art frame ' + job + ' could not be decoded');
          f.svg = null;
          f.queued = 0;
          SW.urgent = SW.urgent.filter(function (j) { return j !== job; });
          SW.ahead = SW.ahead.filter(function (j) { return j !== job; });
        }
        for (var k = 0; k < SW.urgent.length && SW.decoding < 4; k++) SW.decode(SW.urgent[k]);
        SW.work();
      };
      image.onload = function () { done(true); };
      image.onerror = function () { done(false); };
      image.src = url;
    },
    paint: function (job) {
      // One raster per frame at the current scale, as an ImageBitmap where the browser
      // has OffscreenCanvas (drawn without a copy), else a canvas.
      var f = SW.art[job];
      var w = Math.max(1, Math.ceil(f.w * SW.scale - 1e-6)), h = Math.max(1, Math.ceil(f.h * SW.scale - 1e-6));
      var r = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
      r.width = w;
      r.height = h;
      r.getContext('2d').drawImage(f.image, 0, 0, w, h);
      if (f.raster && f.raster.close) f.raster.close();
      if (f.white && f.white.close) f.white.close();
      f.raster = r.transferToImageBitmap ? r.transferToImageBitmap() : r;
      f.white = null;
      f.scale = SW.scale;
      if (f.stale) {
        SW.landed = true;
        SW.wake();
      }
      f.stale = false;
    },
    whiteOf: function (f) {
      if (!f.white || f.whiteScale !== f.scale) {
        var r = document.createElement('canvas');
        r.width = f.raster.width;
        r.height = f.raster.height;
        var x = r.getContext('2d');
        x.drawImage(f.raster, 0, 0);
        x.globalCompositeOperation = 'source-in';
        x.fillStyle = '#fff';
        x.fillRect(0, 0, r.width, r.height);
        f.white = r;
        f.whiteScale = f.scale;
      }
      return f.white;
    },
    // The context's state as last set, so that a drawing sets only what differs.
    alpha: 1,
    fill: '',
    font: '',
    colours: {},
    shareState: 0,  // sw_share_state's answer for the latest share
    shareTurn: 0,   // counts shares, so a late answer to an older one is ignored
    audio: null,    // the AudioContext, made on the first touch
    roles: [],      // the role of each clip, by its number
    mix: null,      // the AudioWorkletNode that runs the game's mixer, once it has loaded
    early: [],      // plays and volume changes before it has
    tell: function (message) {
      if (SW.mix) SW.mix.port.postMessage(message);
      else if (SW.audio) SW.early.push(message);
    },
    colour: function (rgb) {
      return SW.colours[rgb] || (SW.colours[rgb] = '#' + (0x1000000 + rgb).toString(16).slice(1));
    },
    // The browser's key names for the keys that the game names as SDL does.
    keyNames: { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Enter: 'Return',
                ' ': 'Space', Tab: 'Tab', Escape: 'Escape', Backspace: 'Backspace' },
    // A text field of the game has the focus: typed text goes to it, through a hidden
    // input that holds the page's focus meanwhile (on a phone, what raises its keyboard).
    typing: false,
    field: null,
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
        SW.wake();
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
        // A phone raises its keyboard only for a focus given in a tap's own handler.
        if (SW.typing) SW.field.focus({ preventScroll: true });
      }
      var field = SW.field = document.createElement('input');
      field.setAttribute('aria-label', 'Text for the game');
      field.setAttribute('autocomplete', 'off');
      field.setAttribute('autocapitalize', 'off');
      field.setAttribute('spellcheck', 'false');
      field.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;font-size:16px;border:0;padding:0';
      document.body.appendChild(field);
      field.addEventListener('input', function (e) {
        if (field.value) SW.call('_sw_text', field.value);
        field.value = '';
      });
      c.addEventListener('pointerup', up);
      c.addEventListener('pointercancel', up);
      c.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      window.addEventListener('resize', function () {
        SW.sized = false;
        SW.wake();
      });
      window.addEventListener('gamepadconnected', function () {
        SW.padsSeen = true;
        SW.wake();
      });
      // A phone may reload or discard a page it hides: the game is kept first, as on quit.
      window.addEventListener('pagehide', function () { Module['_sw_hidden'](); });
      document.addEventListener('visibilitychange', function () {
        SW.wake();
        if (document.visibilityState === 'hidden') Module['_sw_hidden'](); else Module['_sw_shown']();
      });
      window.addEventListener('keydown', function (e) {
        SW.startAudio();
        if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
        // Typed text from a keyboard with keys; a phone's keyboard, whose keys have no
        // names, types into the hidden input instead.
        if (SW.typing && e.key.length === 1) {
          e.preventDefault();
          SW.call('_sw_text', e.key);
        }
        var name = SW.keyNames[e.key] || (e.key.length === 1 && e.key !== ' ' ? e.key.toUpperCase() : '');
        if (name === 'Tab' && e.shiftKey) name = 'Shift+Tab';
        if (!name) return;
        SW.wake();
        // The page neither scrolls nor moves its own focus on the game's keys.
        if (SW.keyNames[e.key]) e.preventDefault();
        SW.call('_sw_key', name);
      });
    },
    // A picture that stands still lets the page rest from animation frames (sw_rest);
    // a touch, a key, a resize, a picture arriving or the page hidden or shown wakes it
    // for the next animation frame.
    resting: false,
    wake: function () {
      if (!SW.resting) return;
      SW.resting = false;
      _emscripten_set_main_loop_timing(1, 1);
      // The timer the loop waits on is let go, and the loop runs at the next animation frame.
      Browser.mainLoop.pause();
      Browser.mainLoop.resume();
    },
    sized: false,   // the canvas's backing store matches its CSS size (until a resize)
    // The canvas keeps at most two pixels a CSS pixel; a denser screen shows it upscaled.
    // Every changed frame hands the whole canvas to the compositor, so on a Pixel 7 (2.625)
    // its full density would cost 72 % more of that (1082 x 2402 pixels against 824 x 1830)
    // for a sharpness that the game's flat pictures hardly show at arm's length.
    maxRatio: 2,
    fit: function () {
      SW.setup();
      if (SW.sized) return;
      SW.sized = true;
      var c = SW.canvas, ratio = Math.min(window.devicePixelRatio || 1, SW.maxRatio);
      var w = Math.max(1, Math.round(c.clientWidth * ratio)), h = Math.max(1, Math.round(c.clientHeight * ratio));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
        SW.alpha = 1;  // a resized canvas starts from a fresh state
        SW.fill = SW.font = '';
      }
      // The notch and the home indicator, as CSS lays them out (env(safe-area-inset-*)).
      var probe = document.getElementById('safe'), style = probe && getComputedStyle(probe);
      SW.insets = style ? [parseFloat(style.paddingTop) || 0, parseFloat(style.paddingBottom) || 0] : [0, 0];
      // A touch phone held sideways: the game's chips would be under a fingertip's 44 CSS
      // px in the strip the window's height leaves them (80 of the game's 1136 units).
      var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches &&
                  !window.matchMedia('(any-pointer: fine)').matches;
      SW.sideways = !!touch && window.innerWidth > window.innerHeight && window.innerHeight * 80 / 1136 < 44;
      SW.display = [window.innerWidth, window.innerHeight];
    },
    // What fit() read of the window, kept until the next resize.
    insets: [0, 0],
    sideways: false,
    display: [0, 0],
    padsSeen: false,  // a game controller has connected since the page opened
    padLook: 0,       // animation frames until the next look for one
    pollPads: function () {
      // Until a controller has connected, its list is looked at twice a second only.
      if (!navigator.getGamepads) return;
      if (!SW.padsSeen && SW.padLook-- > 0) return;
      SW.padLook = 30;
      var pads = navigator.getGamepads();
      if (!SW.padsSeen) {
        for (var p = 0; p < pads.length; p++) if (pads[p]) SW.padsSeen = true;
        if (!SW.padsSeen) return;
      }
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
    setAlpha: function (a) {
      if (a !== SW.alpha) SW.ctx.globalAlpha = SW.alpha = a;
    },
    setFill: function (style) {
      if (style !== SW.fill) SW.ctx.fillStyle = SW.fill = style;
    },
    startAudio: function () {
      if (SW.audio) {
        if (SW.audio.state === 'suspended') SW.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try { SW.audio = new Context(); } catch (err) { return; }
      Module['_sw_audio_started']();
      // The mix runs on the audio thread: the game's own clips, mixer and limiter, in their
      // wasm, which makes the clips there too.
      // A browser without AudioWorklet (or a page not served securely) stays silent.
      var audio = SW.audio;
      if (!audio.audioWorklet) return;
      Promise.all([audio.audioWorklet.addModule('mix-worklet.js'),
                   fetch('stackwell_mix.wasm').then(function (r) { return r.arrayBuffer(); })])
        .then(function (loaded) {
          var node = new AudioWorkletNode(audio, 'stackwell-mix', {
            numberOfInputs: 0, outputChannelCount: [1],
            processorOptions: { wasm: loaded[1] } });
          node.connect(audio.destination);
          SW.mix = node;
          SW.early.forEach(function (m) { node.port.postMessage(m); });
          SW.early = [];
          // The browser tests cue plays into it by clip number.
          if (window.stackwell) window.stackwell.mix = { node: node, roles: SW.roles };
        })
        .catch(function (err) { console.warn('stackwell: no sound, the mix did not load: ' + err); });
    },
  },

  // The game's picture stands still: the loop runs every `ms` on a timer instead of at
  // every animation frame (not once a game controller is seen: its buttons are looked at
  // each frame). 0: at every animation frame again, asked from inside the loop.
  sw_rest: function (ms) {
    if (ms > 0) {
      if (SW.resting || SW.padsSeen) return;
      SW.resting = true;
      _emscripten_set_main_loop_timing(0, ms);
    } else if (SW.resting) {
      SW.resting = false;
      _emscripten_set_main_loop_timing(1, 1);
    }
  },

  sw_read_page: function (out) {
    SW.fit();
    SW.pollPads();
    var o = out >> 3;
    HEAPF64[o] = SW.canvas.width;
    HEAPF64[o + 1] = SW.canvas.height;
    HEAPF64[o + 2] = SW.display[0];
    HEAPF64[o + 3] = SW.display[1];
    HEAPF64[o + 4] = SW.insets[0];
    HEAPF64[o + 5] = SW.insets[1];
    HEAPF64[o + 6] = SW.sideways ? 1 : 0;
    HEAPF64[o + 7] = SW.landed ? 1 : 0;
    SW.landed = false;
  },

  // A frame's drawings in one call: opcodes and their numbers (WebCanvas::Op), texts
  // NUL-separated from `texts`. Returns 1 when every picture drawn had its raster.
  sw_draw: function (commands, count, texts) {
    var d = HEAPF64, i = commands >> 3, end = i + count, x = SW.ctx, n;
    SW.missing = false;
    if (window.stackwell) window.stackwell.draws = (window.stackwell.draws || 0) + 1;  // read by the browser tests
    while (i < end) {
      switch (d[i]) {
        case 1: {  // begin: window, background, left, top, width, height, fills
          var fills = d[i + 7];
          SW.setAlpha(1);
          SW.setFill(SW.colour(fills ? d[i + 2] : d[i + 1]));
          x.fillRect(0, 0, SW.canvas.width, SW.canvas.height);
          x.save();
          if (!fills) {
            var l = Math.round(d[i + 3]), t = Math.round(d[i + 4]), w = Math.round(d[i + 5]), h = Math.round(d[i + 6]);
            SW.setFill(SW.colour(d[i + 2]));
            x.fillRect(l, t, w, h);
            x.beginPath();
            x.rect(l, t, w, h);
            x.clip();
          }
          i += 8;
          break;
        }
        case 2:  // within: background, x, y, w, h; the rest of the canvas keeps its picture
          x.save();
          x.beginPath();
          x.rect(d[i + 2], d[i + 3], d[i + 4], d[i + 5]);
          x.clip();
          SW.setAlpha(1);
          SW.setFill(SW.colour(d[i + 1]));
          x.fillRect(d[i + 2], d[i + 3], d[i + 4], d[i + 5]);
          i += 6;
          break;
        case 3:  // end: the clip goes, and with it the state saved at the begin
          x.restore();
          SW.alpha = x.globalAlpha;
          SW.fill = x.fillStyle;
          SW.font = x.font;
          i += 1;
          break;
        case 4:  // rect: x, y, w, h, rgb, alpha
          SW.setAlpha(d[i + 6]);
          SW.setFill(SW.colour(d[i + 5]));
          x.fillRect(d[i + 1], d[i + 2], d[i + 3], d[i + 4]);
          i += 7;
          break;
        case 5: {  // gradient: x, y, w, h, top, bottom, alpha
          var g = x.createLinearGradient(0, d[i + 2], 0, d[i + 2] + d[i + 4]);
          g.addColorStop(0, SW.colour(d[i + 5]));
          g.addColorStop(1, SW.colour(d[i + 6]));
          SW.setAlpha(d[i + 7]);
          x.fillStyle = g;
          SW.fill = g;
          x.fillRect(d[i + 1], d[i + 2], d[i + 3], d[i + 4]);
          i += 8;
          break;
        }
        case 6: {  // text: offset, x, y, pixels, rgb, alpha, align
          var pixels = d[i + 4], font = '900 ' + pixels + 'px StackwellRoboto, sans-serif', align = d[i + 7];
          SW.setAlpha(d[i + 6]);
          SW.setFill(SW.colour(d[i + 5]));
          if (font !== SW.font) x.font = SW.font = font;
          x.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
          // Centred on y by its capital letters, as on the desktop (Roboto's caps are 0.711 em).
          x.fillText(UTF8ToString(texts + d[i + 1]), d[i + 2], d[i + 3] + pixels * 0.711 / 2);
          i += 8;
          break;
        }
        case 7: {  // sprite: job, x, y, ox, oy, w, h, xscale, yscale, angle, alpha, white
          var f = SW.art[d[i + 1]];
          n = i;
          i += 13;
          if (!f) break;
          if (!f.raster || f.scale !== SW.scale) {
            // Not painted at this scale yet: wanted first. Drawn meanwhile from its raster at
            // the old scale where it has one, else left out of this picture.
            f.stale = true;
            SW.want(d[n + 1], true);
            if (!f.raster) {
              SW.missing = true;
              break;
            }
          }
          var xs = d[n + 8], ys = d[n + 9], angle = d[n + 10], source = d[n + 12] ? SW.whiteOf(f) : f.raster;
          SW.setAlpha(d[n + 11]);
          if (!angle && xs > 0 && ys > 0) {
            x.drawImage(source, d[n + 2] - d[n + 4] * xs, d[n + 3] - d[n + 5] * ys, d[n + 6] * xs, d[n + 7] * ys);
          } else {
            // Turned or mirrored: the transform of a translation, a turn and a scale, set
            // whole rather than saved and restored.
            var r = -angle * Math.PI / 180, cos = Math.cos(r), sin = Math.sin(r);
            x.setTransform(cos * xs, sin * xs, -sin * ys, cos * ys, d[n + 2], d[n + 3]);
            x.drawImage(source, -d[n + 4], -d[n + 5], d[n + 6], d[n + 7]);
            x.setTransform(1, 0, 0, 1, 0, 0);
          }
          break;
        }
        default:
          console.error('stackwell: a drawing the page does not know: ' + d[i]);
          return 0;
      }
    }
    return SW.missing ? 0 : 1;
  },

  sw_art_add: function (job, svg, w, h, urgent) {
    SW.art[job] = { svg: UTF8ToString(svg), w: w, h: h, image: null, decoding: false, raster: null, white: null,
                    scale: 0, queued: 0, stale: false };
    SW.want(job, urgent);
  },
  sw_art_scale: function (scale) { SW.scale = scale; },

  sw_audio_roles: function (roles) {
    SW.roles = UTF8ToString(roles).split('\n');
  },
  sw_audio_play: function (clip, voicing) {
    SW.tell({ play: clip, voicing: voicing });
  },
  sw_audio_volume: function (volume) {
    SW.tell({ volume: volume });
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
  sw_text_input: function (on) {
    SW.setup();
    SW.typing = !!on;
    if (on) SW.field.focus({ preventScroll: true });
    else SW.field.blur();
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
StackwellPage.$SW__deps = ['$Browser', 'emscripten_set_main_loop_timing'];
mergeInto(LibraryManager.library, StackwellPage);
