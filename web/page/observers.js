// The observers. "Osservatore" arms a placement: the next click or tap on the
// picture places one there through the machine's front panel (the second, then
// the nearer of two moved), and never reaches the program; held for a second
// it removes them. From the keyboard, Enter on it puts a cross on the picture
// that the arrows move (Shift: one pixel at a time), Enter places and Escape
// gives up. ?osservatore=X,Y or X,Y;X,Y places them at the start. The machine
// says where they stand and what they heard (web_host.cpp's show_observers):
// their marks go over the canvas, never into it; the readout shows the
// machine's own lines; "Ascolta" plays a click at every arrival and a steady
// tone each; "Scarica i dati" downloads the table and the sounds the machine's
// own writers make.
/* exported observers */
/* global WIDTH, HEIGHT, canvas, box, call, machine, page, recording, pageRecording, status,
   query, resumeAudio, heardTone, heardClick */

const NAMES = ['A', 'B'];
const HOLD_TO_REMOVE_MS = 1000;
// With no news from the machine for this long, the animation has stopped: the
// steady tones stop with it.
const QUIET_MS = 400;
const SVG = 'http://www.w3.org/2000/svg';

const observerButton = document.getElementById('osservatore');
const listenButton = document.getElementById('ascolta');
const dataButton = document.getElementById('dati');
const readout = document.getElementById('lettura');
const marks = document.getElementById('segni');

const observers = {
  area: null,        // the drawing panel, { left, top, right, bottom }, once the screen opens
  arming: false,     // the next click or tap on the picture places one
  cursor: null,      // the keyboard's cross, { x, y }, while it places one
  placed: [null, null],
  arrivals: [0, 0],
  tones: [0, 0],
  listening: false,
  paused: false,
  newsMs: -Infinity,  // when the machine last said anything of them
  quietTimer: 0,
};

// ---- Where the picture is: screen pixels of a pointer or a touch.
function pixelOf(event) {
  const r = canvas.getBoundingClientRect();
  return {
    x: Math.min(Math.max(Math.floor((event.clientX - r.left) * WIDTH / r.width), 0), WIDTH - 1),
    y: Math.min(Math.max(Math.floor((event.clientY - r.top) * HEIGHT / r.height), 0), HEIGHT - 1),
  };
}
const inside = ({ x, y }) => observers.area !== null && x >= observers.area.left &&
  x <= observers.area.right && y >= observers.area.top && y <= observers.area.bottom;

// ---- The marks, in an SVG laid over the canvas in screen pixels.
function svg(name, attributes, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (text) element.textContent = text;
  return element;
}

function drawMarks() {
  marks.replaceChildren();
  observers.placed.forEach((p, i) => {
    if (!p) return;
    const g = svg('g', { class: 'segno' });
    g.append(svg('circle', { cx: p.x + 0.5, cy: p.y + 0.5, r: 6 }),
             svg('line', { x1: p.x + 0.5, y1: p.y - 3, x2: p.x + 0.5, y2: p.y + 4 }),
             svg('line', { x1: p.x - 3, y1: p.y + 0.5, x2: p.x + 4, y2: p.y + 0.5 }),
             svg('text', { x: p.x + 9, y: p.y - 7 }, NAMES[i]));
    marks.append(g);
  });
  const c = observers.cursor;
  if (c) {
    const g = svg('g', { class: 'cursore' });
    g.append(svg('line', { x1: c.x + 0.5, y1: c.y - 10, x2: c.x + 0.5, y2: c.y + 11 }),
             svg('line', { x1: c.x - 10, y1: c.y + 0.5, x2: c.x + 11, y2: c.y + 0.5 }));
    marks.append(g);
  }
}

// Over the canvas wherever it is shown (page, full screen, scaled down).
function placeMarks() {
  const shown = canvas.getBoundingClientRect();
  const around = box.getBoundingClientRect();
  Object.assign(marks.style, {
    left: `${shown.left - around.left}px`, top: `${shown.top - around.top}px`,
    width: `${shown.width}px`, height: `${shown.height}px`,
  });
}
new ResizeObserver(placeMarks).observe(canvas);
window.addEventListener('resize', placeMarks);
document.addEventListener('fullscreenchange', placeMarks);

// ---- Placing and removing.
function arm(on, cursor = null) {
  observers.arming = on;
  observers.cursor = on ? cursor : null;
  observerButton.setAttribute('aria-pressed', String(on));
  box.classList.toggle('piazzando', on);
  drawMarks();
  if (on) {
    recording.note(cursor
      ? 'Osservatore: le frecce spostano la croce (Maiuscole: di un pixel), Invio lo mette, ' +
        'Esc rinuncia.'
      : 'Osservatore: un clic o un tocco sul disegno lo mette lì.');
  }
}

function place(point) {
  if (!inside(point)) {
    const a = observers.area;
    recording.note(`Il punto (${point.x}, ${point.y}) è fuori dal disegno: l'osservatore va ` +
                   `nel riquadro nero, da (${a.left}, ${a.top}) a (${a.right}, ${a.bottom}).`);
    return;
  }
  arm(false);
  call('sorgenti_place_observer', point.x, point.y);
  recording.note(`Osservatore in (${point.x}, ${point.y}).`);
}

function removeAll() {
  arm(false);
  call('sorgenti_remove_observers');
  recording.note('Osservatori tolti.');
}

// The click or tap that places one is the page's: neither it nor its release
// reaches the program (mouse.js and touch.js listen further in).
let swallow = null;
box.addEventListener('mousedown', (event) => {
  if (!observers.arming || event.button !== 0) return;
  event.preventDefault();
  event.stopPropagation();
  swallow = 'mouseup';
  resumeAudio();
  place(pixelOf(event));
}, true);
box.addEventListener('touchstart', (event) => {
  if (!observers.arming) return;
  event.preventDefault();
  event.stopPropagation();
  swallow = 'touchend';
  resumeAudio();
  place(pixelOf(event.changedTouches[0]));
}, { capture: true, passive: false });
for (const type of ['mouseup', 'touchend']) {
  window.addEventListener(type, (event) => {
    if (swallow !== type) return;
    swallow = null;
    event.stopPropagation();
    if (type === 'touchend') event.preventDefault();
  }, { capture: true, passive: false });
}

// The keyboard's cross: its keys are the page's while it shows.
box.addEventListener('keydown', (event) => {
  const c = observers.cursor;
  if (!c) return;
  const step = event.shiftKey ? 1 : 8;
  const moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step],
                  ArrowDown: [0, step] };
  const a = observers.area;
  if (moves[event.key]) {
    const [dx, dy] = moves[event.key];
    c.x = Math.min(Math.max(c.x + dx, a.left), a.right);
    c.y = Math.min(Math.max(c.y + dy, a.top), a.bottom);
    drawMarks();
    // Said on the status line, which a screen reader announces.
    recording.note(`Croce in (${c.x}, ${c.y}): Invio mette l'osservatore, Esc rinuncia.`);
  } else if (event.key === 'Enter' || event.key === ' ') {
    if (!event.repeat) place({ x: c.x, y: c.y });
  } else if (event.key === 'Escape') {
    arm(false);
    recording.note('');
  } else if (!['Tab', 'Shift'].includes(event.key)) {
    return;
  }
  if (event.key !== 'Tab') {
    event.preventDefault();
    event.stopPropagation();
  }
}, true);

// The button: a click arms (or disarms); held for a second, by the pointer or
// by Enter or Space, it removes them, and the click that follows is dropped.
let holdTimer = 0;
let held = false;
function holdStarts() {
  clearTimeout(holdTimer);
  held = false;
  holdTimer = setTimeout(() => {
    held = true;
    removeAll();
  }, HOLD_TO_REMOVE_MS);
}
const holdEnds = () => clearTimeout(holdTimer);
observerButton.addEventListener('pointerdown', (event) => {
  if (event.button !== 0) return;
  event.preventDefault();
  holdStarts();
});
observerButton.addEventListener('pointerup', holdEnds);
observerButton.addEventListener('pointercancel', holdEnds);
observerButton.addEventListener('pointerleave', holdEnds);
observerButton.addEventListener('contextmenu', (event) => event.preventDefault());
// Enter's click comes at once and takes the focus to the picture: the key's
// release and repeats are followed wherever the focus is, and the repeats
// reach nothing.
let heldKey = null;
observerButton.addEventListener('keydown', (event) => {
  if ((event.key === 'Enter' || event.key === ' ') && !event.repeat) {
    heldKey = event.key;
    holdStarts();
  }
});
window.addEventListener('keydown', (event) => {
  if (event.key !== heldKey || !event.repeat) return;
  event.preventDefault();
  event.stopPropagation();
}, true);
window.addEventListener('keyup', (event) => {
  if (event.key !== heldKey) return;
  heldKey = null;
  holdEnds();
}, true);
observerButton.addEventListener('click', (event) => {
  if (held) {
    held = false;
    return;
  }
  if (!observers.area) return;
  resumeAudio();
  if (observers.arming) {
    arm(false);
    recording.note('');
    return;
  }
  // Not from a pointer (Enter, Space, a screen reader): the keyboard's cross,
  // where the last one stands or in the middle of the panel.
  if (event.detail === 0) {
    const a = observers.area;
    const last = observers.placed.filter(Boolean).pop();
    arm(true, last ? { ...last }
      : { x: Math.round((a.left + a.right) / 2), y: Math.round((a.top + a.bottom) / 2) });
    canvas.focus();
  } else {
    arm(true);
    canvas.focus();
  }
});

// ---- What the machine says.
function showReadout(lines) {
  const wanted = lines.length ? lines
    : ['Nessun osservatore: «Osservatore», poi un clic sul disegno.'];
  while (readout.children.length > wanted.length) readout.lastChild.remove();
  wanted.forEach((line, i) => {
    let p = readout.children[i];
    if (!p) {
      p = document.createElement('p');
      readout.append(p);
    }
    if (p.textContent !== line) p.textContent = line;
  });
}

// The steady tones sound while Ascolta is on, the machine runs and its
// animation goes on (news of it came a moment ago).
function hearing() {
  const on = observers.listening && !observers.paused &&
    performance.now() - observers.newsMs < QUIET_MS;
  observers.tones.forEach((hz, i) => heardTone(i, on ? hz : 0));
  clearTimeout(observers.quietTimer);
  if (on) observers.quietTimer = setTimeout(hearing, QUIET_MS);
}

page.observers = (text, numbers) => {
  const lines = text.split('\n').filter((line) => line !== '');
  const placed = [0, 1].map((i) => numbers[5 * i] ? { x: numbers[5 * i + 1],
                                                     y: numbers[5 * i + 2] } : null);
  const moved = placed.some((p, i) => JSON.stringify(p) !== JSON.stringify(observers.placed[i]));
  const arrived = moved || [0, 1].some((i) => numbers[5 * i + 3] !== observers.arrivals[i]);
  [0, 1].forEach((i) => {
    const arrivals = numbers[5 * i + 3];
    const fresh = moved ? 0 : arrivals - observers.arrivals[i];
    if (fresh > 0 && observers.listening && !observers.paused) heardClick(i);
    observers.arrivals[i] = arrivals;
    observers.tones[i] = numbers[5 * i + 4];
  });
  observers.placed = placed;
  observers.newsMs = performance.now();
  hearing();
  showReadout(lines);
  if (arrived) showArrivals();
  if (moved) {
    drawMarks();
    dataButton.disabled = !placed.some(Boolean);
  }
};

// The pause silences what they hear.
const shownPaused = page.paused;
page.paused = (paused) => {
  shownPaused(paused);
  observers.paused = paused;
  hearing();
};
// Once the program has gone there is nothing to place them in, nor to ask
// for their files: the readout keeps its last lines.
const shownClose = page.close;
page.close = () => {
  observers.listening = false;
  hearing();
  arm(false);
  observerButton.disabled = dataButton.disabled = listenButton.disabled = true;
  shownClose();
};

// The screen opens: boot has told the machine where the drawing panel is, so
// the address's observers can be checked and placed.
const shownOpen = page.open;
page.open = () => {
  const opened = shownOpen();
  const [left, top, right, bottom] =
    machine.ccall('sorgenti_observer_area', 'string', [], []).split(',').map(Number);
  observers.area = { left, top, right, bottom };
  const asked = query.get('osservatore');
  if (asked) {
    const said = machine.ccall('sorgenti_check_observer', 'string', ['string'], [asked]);
    if (said === '') {
      for (const point of asked.split(';')) call('sorgenti_place_observer', ...point.split(',').map(Number));
    } else {
      console.warn(said);
      const before = status.textContent.replace(/ ?Il programma parte come al solito\.$/, '');
      recording.note([before,
        `«osservatore=${asked}» non si usa: servono uno o due punti X,Y oppure X,Y;X,Y dentro ` +
        `il disegno, da (${left}, ${top}) a (${right}, ${bottom}), per esempio ` +
        `osservatore=200,290;440,290. Il programma parte senza osservatori.`]
        .filter((t) => t !== '').join(' '));
    }
  }
  return opened;
};

// ---- Every arrival, while "Tutti gli arrivi" is open: a few columns of the
// machine's own table, as it writes them.
const arrivalsBox = document.getElementById('arrivi');
const TABLE_COLUMNS = [0, 3, 7, 8, 11];  // osservatore, fronte, emesso, arrivato, rapporto
const tableText = () => new TextDecoder().decode(machineFile(0));
function showArrivals() {
  if (!arrivalsBox.open || !observers.area) return;
  const rows = tableText().split('\r\n').filter((row) => row !== '').map((row) => row.split(';'));
  const cells = (row, tag) => {
    const line = document.createElement('tr');
    for (const i of TABLE_COLUMNS) {
      const cell = document.createElement(tag);
      if (tag === 'th') cell.scope = 'col';
      cell.textContent = row[i] ?? '';
      line.append(cell);
    }
    return line;
  };
  arrivalsBox.querySelector('thead').replaceChildren(cells(rows[0] || [], 'th'));
  arrivalsBox.querySelector('tbody').replaceChildren(...rows.slice(1).map((r) => cells(r, 'td')));
}
arrivalsBox.addEventListener('toggle', showArrivals);

// ---- Listening.
listenButton.addEventListener('click', () => {
  resumeAudio();
  observers.listening = !observers.listening;
  listenButton.setAttribute('aria-pressed', String(observers.listening));
  hearing();
});

// ---- The files: the table and one sound each, as the machine writes them.
function machineFile(which) {
  const size = machine._sorgenti_observer_file(which);
  const at = machine._sorgenti_observer_bytes();
  return machine.HEAPU8.slice(at, at + size);
}
dataButton.addEventListener('click', () => {
  const csv = recording.fileName('.csv');
  pageRecording.download(new Blob([machineFile(0)], { type: 'text/csv;charset=utf-8' }), csv);
  observers.placed.forEach((p, i) => {
    if (!p) return;
    const name = csv.replace(/\.csv$/, `-${NAMES[i]}.wav`);
    pageRecording.download(new Blob([machineFile(i + 1)], { type: 'audio/wav' }), name);
  });
});

showReadout([]);
