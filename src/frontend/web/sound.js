// The speaker: a square wave (WebAudio's oscillator is band-limited), switched on and off
// with short ramps so tones neither click nor lose their phase from one to the next.
export function makeSound(page) {
  return {
    ctx: null,
    osc: null,
    gain: null,
    master: null,
    muted: false,
    offset: 0, // audio time minus page time, in seconds
    last: 0, // the latest instant scheduled: events must stay in order
    scheduled: 0, // tones sent to the sound card, the last at lastHz
    lastHz: 0,
    recentHz: [], // the last few, for a look from outside
    // A test run's record of every tone and silence the game asks for, played or not.
    log: page.request.test ? [] : null,

    kVolume: 0.08,
    kRamp: 0.0006,
    kLead: 0.02,
    start() {
      if (page.request.fast) return;
      try {
        if (!this.ctx) {
          const Context = window.AudioContext || window.webkitAudioContext;
          if (!Context) return;
          this.ctx = new Context();
          this.osc = this.ctx.createOscillator();
          this.osc.type = 'square';
          this.gain = this.ctx.createGain();
          this.gain.gain.value = 0;
          this.master = this.ctx.createGain();
          this.master.gain.value = this.muted ? 0 : 1;
          this.osc.connect(this.gain).connect(this.master).connect(this.ctx.destination);
          this.osc.start();
        }
        if (this.ctx.state !== 'running' && !page.paused) this.ctx.resume();
      } catch (e) {
        console.warn('seaward: no sound:', e);
        this.ctx = null;
      }
    },
    setMuted(muted) {
      this.muted = muted;
      if (this.master) this.master.gain.value = muted ? 0 : 1;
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
      this.log?.push({ at: startMillis, hz, length: lengthMillis });
      if (!this.ctx || this.ctx.state !== 'running') return;
      const t = this.when(startMillis);
      const end = this.when(startMillis + lengthMillis);
      this.osc.frequency.setValueAtTime(hz, t);
      this.gain.gain.setTargetAtTime(this.kVolume, t, this.kRamp);
      this.gain.gain.setTargetAtTime(0, end, this.kRamp);
      this.scheduled += 1;
      this.lastHz = hz;
      this.recentHz = [...this.recentHz.slice(-7), hz];
    },
    silence(atMillis) {
      this.log?.push({ at: atMillis, hz: 0, length: 0 });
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
}
