// The tone: a square wave, quiet, through Web Audio. Browsers start audio only
// after a gesture, so the context is made at the first press; it runs only
// while something sounds, since a running context costs the browser CPU even
// when silent. Mixed with it, what the observers hear (page/observers.js): a
// steady tone each, A on the left and B on the right, and a click at every
// arrival.
/* exported resumeAudio, tone, heardTone, heardClick */

const audio = { context: null, oscillator: null, heard: [null, null], clicks: 0 };
const HEARD_PAN = [-0.6, 0.6];

function settleAudio() {
  const context = audio.context;
  if (!context) return;
  const sounding = audio.oscillator || audio.heard.some(Boolean) || audio.clicks > 0;
  if (sounding && context.state === 'suspended') context.resume();
  if (!sounding && context.state === 'running') context.suspend();
}

// A voice of the observers: gain, then its side, then the speakers.
function heardVoice(which, gainValue) {
  const gain = audio.context.createGain();
  gain.gain.value = gainValue;
  const side = new StereoPannerNode(audio.context, { pan: HEARD_PAN[which] });
  gain.connect(side);
  side.connect(audio.context.destination);
  return gain;
}

// Observer which's steady tone at hz; 0 silences it.
function heardTone(which, hz) {
  const voice = audio.heard[which];
  if (hz === 0 || !window.AudioContext) {
    if (voice) {
      voice.stop();
      voice.disconnect();
      audio.heard[which] = null;
      settleAudio();
    }
    return;
  }
  if (voice) {
    if (voice.frequency.value !== hz) voice.frequency.value = hz;
    return;
  }
  if (!audio.context) audio.context = new AudioContext();
  const oscillator = new OscillatorNode(audio.context, { type: 'sine', frequency: hz });
  oscillator.connect(heardVoice(which, 0.04));
  oscillator.start();
  audio.heard[which] = oscillator;
  settleAudio();
}

// A click for observer which: a few milliseconds of a square wave dying away.
function heardClick(which) {
  if (!window.AudioContext) return;
  if (!audio.context) audio.context = new AudioContext();
  const now = audio.context.currentTime;
  const oscillator = new OscillatorNode(audio.context, { type: 'square', frequency: 1800 });
  const voice = heardVoice(which, 0.12);
  voice.gain.setValueAtTime(0.12, now);
  voice.gain.exponentialRampToValueAtTime(0.001, now + 0.03);
  oscillator.connect(voice);
  audio.clicks += 1;
  oscillator.onended = () => {
    oscillator.disconnect();
    voice.disconnect();
    audio.clicks -= 1;
    settleAudio();
  };
  oscillator.start(now);
  oscillator.stop(now + 0.035);
  settleAudio();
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
