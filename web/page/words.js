// The program's words (its title, the stem of its files, the front panel's
// labels), as the machine hands them to the page when it opens the screen;
// and the title, which shows them.
/* exported words, takeWords, flashTitle, speedText */
/* global recording, fit, stats */

const words = { title: '', stem: '', paused: '', recording: '', speed: '', fastest: '' };

function takeWords(given) {
  Object.assign(words, given);
  document.title = words.title;
  document.querySelector('h1').textContent = words.title;
  // The heading's height is the page's; it is fitted again once the first
  // frame is shown (showGuide), with no forced layout before that frame.
  if (stats.firstFrameMs !== null) fit();
}

let titleTimer = 0;
function flashTitle(text) {
  document.title = `${words.title} — ${text}`;
  clearTimeout(titleTimer);
  titleTimer = setTimeout(() => { document.title = recording.title(); }, 2000);
}

const speedText = (s) => s === 0 ? words.fastest
  : s >= 1 ? `${words.speed} ×${s}` : `${words.speed} ×1/${Math.round(1 / s)}`;
