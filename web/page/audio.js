// The tone: a square wave, quiet, through Web Audio. Browsers start audio only
// after a gesture, so the context is made at the first press; it runs only
// while a tone sounds, since a running context costs the browser CPU even
// when silent.
/* exported resumeAudio, tone */

const audio = { context: null, oscillator: null };

function settleAudio() {
  const context = audio.context;
  if (!context) return;
  if (audio.oscillator && context.state === 'suspended') context.resume();
  if (!audio.oscillator && context.state === 'running') context.suspend();
}

function resumeAudio() {
  if (!audio.context && window.AudioContext) audio.context = new AudioContext();
  settleAudio();
}

function tone(hz) {
  if (audio.oscillator) {
    audio.oscillator.stop();
    audio.oscillator.disconnect();
    audio.oscillator = null;
  }
  if (hz !== 0 && !audio.context && window.AudioContext) audio.context = new AudioContext();
  if (hz !== 0 && audio.context) {
    const gain = audio.context.createGain();
    gain.gain.value = 0.05;
    gain.connect(audio.context.destination);
    audio.oscillator = new OscillatorNode(audio.context, { type: 'square', frequency: hz });
    audio.oscillator.connect(gain);
    audio.oscillator.start();
  }
  settleAudio();
}
