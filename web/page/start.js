// The run: the module made with the page's calls, the address's settings (or
// a lesson opened on the page) in its environment before it starts, the
// program's WebAssembly compiled while the page loaded, and what the page says
// when the program ends.
/* global createMachine, canvas, stats, page, recording, readAddress, showGuide, fit, tone,
   machine:writable */

let lastError = '';

function ended(code) {
  showGuide();
  stats.exitStatus = code;
  tone(0);
  canvas.style.cursor = 'default';
  recording.ended();
  recording.note(code === 0
    ? 'Il programma è terminato. Ricaricare la pagina per ricominciare.'
    : `Il programma è terminato con stato ${code}. ${lastError}`);
}

// A lesson opened on the page (recording.js) comes before them all; what the
// address asked for that cannot be used is said before what starts.
function startMessage(asked, problems) {
  if (recording.lessonLost) problems = [recording.lessonLost, ...problems];
  if (recording.lesson) {
    return `Lezione «${recording.lesson}» in corso: ` +
      'mouse e tastiera restano vostri in ogni momento.';
  }
  const starts = asked.SORGENTI_LESSON
    ? 'Lezione in corso: mouse e tastiera restano vostri in ogni momento.'
    : !problems.length ? ''
    : asked.SORGENTI_VALUES ? 'Il programma parte con i valori dati.'
    : 'Il programma parte come al solito.';
  return [...problems, starts].filter((text) => text !== '').join(' ');
}

const config = {
  page,
  canvas,
  noInitialRun: true,
  stdin: () => null,
  print: (text) => console.log(text),
  printErr: (text) => {
    lastError = text;
    console.error(text);
  },
  // The machine is there but has not started: its environment is read when
  // it does. ?speed=N sets the device's speed as SORGENTI_SPEED does, also
  // for a lesson opened on the page.
  preRun: [(m) => {
    const { asked, problems } = readAddress(m);
    if (asked.SORGENTI_SPEED !== undefined) m.ENV.SORGENTI_SPEED = asked.SORGENTI_SPEED;
    delete asked.SORGENTI_SPEED;
    if (!recording.prepare(m)) Object.assign(m.ENV, asked);
    recording.note(startMessage(asked, problems));
    stats.startProblems = problems;
  }],
};
// The program is compiled while the page loads, fetched by the served page,
// carried inside the single file (index.html's head).
config.instantiateWasm = (imports, receive) => {
  // Instantiated at once: a task more would let the page's first layout
  // come before the program starts.
  window.SORGENTI_COMPILED
    .then((module) => receive(new WebAssembly.Instance(module, imports), module))
    .catch((error) => {
      showGuide();
      recording.ended();
      recording.note(`Il programma non si è caricato: ${error}`);
    });
  return {};
};
// The module object is config itself: the machine calls the page while it
// starts, before the promise settles.
machine = config;
fit();
canvas.focus();
// main runs asynchronously, sleeping whenever it waits; the promise settles
// when it returns, or when it calls exit.
createMachine(config)
  .then(() => machine.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }))
  .then(ended, (error) => {
    if (error && error.name === 'ExitStatus') {
      ended(error.status);
    } else {
      showGuide();
      recording.ended();
      recording.note(`Il programma si è fermato: ${error}`);
    }
  });
