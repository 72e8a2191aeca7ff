// The page's sound on the audio thread: the game's own mixer and limiter (the desktop's,
// compiled to stackwell_mix.wasm) render every sample that reaches the speakers. The wasm
// synthesises the game's clips itself, here, one a render quantum while nothing sounds
// and any clip played before its turn at once, so the page's thread never waits for
// them. The page posts plays and volume changes: {play: clip, voicing, at?}, {volume}. `at`, a frame of the context's clock, holds a play
// until then (the browser tests cue a chain with it); without it a play starts at once.
// {ping} is answered with {pong} once every message before it has been taken: the tests
// wait for it before they render offline, as the audio thread takes messages when it can.
class StackwellMix extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    const module = new WebAssembly.Module(o.wasm);
    // The module needs nothing from outside; whatever it names is answered by a stub.
    const imports = {};
    for (const i of WebAssembly.Module.imports(module)) {
      if (i.kind !== 'function') continue;
      (imports[i.module] = imports[i.module] || {})[i.name] = () => 0;
    }
    this.mix = new WebAssembly.Instance(module, imports).exports;
    if (this.mix._initialize) this.mix._initialize();
    this.mix.mix_start(sampleRate);
    this.making = true;  // clips are still to synthesise
    this.waiting = [];
    this.port.onmessage = (e) => {
      const m = e.data;
      if (m.ping !== undefined) this.port.postMessage({ pong: m.ping });
      if (m.volume !== undefined) this.mix.mix_volume(m.volume);
      if (m.play === undefined) return;
      if (m.at === undefined) this.mix.mix_play(m.play, m.voicing);
      else this.waiting.push(m), this.waiting.sort((a, b) => a.at - b.at);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    while (this.waiting.length && this.waiting[0].at <= currentFrame) {
      const m = this.waiting.shift();
      this.mix.mix_play(m.play, m.voicing);
    }
    if (this.making) this.making = this.mix.mix_make_next() !== 0;
    const at = this.mix.mix_render(out.length);
    out.set(new Float32Array(this.mix.memory.buffer, at, out.length));
    return true;
  }
}

registerProcessor('stackwell-mix', StackwellMix);
