// The link to what is on the screen, in the field beside the lessons: the
// lesson while the machine plays it, else the four values the program holds
// now, the observers where they stand, and the settings the address gave.
// The machine tells the page (page.programState) whenever any of them
// changes, with the values already written as the shortest decimals that read
// back the same. Opened from disk the page has no address to share: the field
// then holds what to add after the address of a published copy.
/* exported screenLink */
/* global page */

const screenLink = (() => {
  const field = document.getElementById('indirizzo');
  const label = document.querySelector('label[for="indirizzo"]');
  const copy = document.getElementById('copia');
  const fromDisk = location.protocol === 'file:';
  const state = { lesson: '', values: '', playing: false, observers: '', settings: [] };

  if (fromDisk) {
    label.textContent = 'Aperta dal disco, la pagina non ha un indirizzo da condividere: ' +
      'dopo l\'indirizzo di una copia pubblicata aggiungere';
  }

  // Semicolons and commas stay as the address takes them: readable, and the
  // same on every browser.
  function query() {
    const parts = [];
    if (state.lesson && (state.playing || !state.values)) {
      parts.push(`lezione=${state.lesson}`);
    } else if (state.values) {
      parts.push(`valori=${state.values}`);
    }
    if (state.observers) parts.push(`osservatore=${state.observers}`);
    parts.push(...state.settings);
    return parts.length ? `?${parts.join('&')}` : '';
  }

  function show() {
    field.value = fromDisk ? query() : `${location.origin}${location.pathname}${query()}`;
  }

  page.programState = (values, playing, observers) => {
    state.values = values;
    state.playing = playing;
    state.observers = observers;
    show();
  };

  field.addEventListener('focus', () => field.select());
  copy.addEventListener('click', () => {
    const done = () => {
      copy.textContent = 'Copiato';
      setTimeout(() => { copy.textContent = 'Copia'; }, 1500);
    };
    // The clipboard's own call needs a secure served page (https, localhost),
    // and from disk may wait for a permission that never comes; the
    // selection's copy works everywhere.
    const byHand = () => {
      field.focus();
      field.select();
      if (document.execCommand('copy')) done();
    };
    if (!fromDisk && navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(field.value).then(done, byHand);
    } else {
      byHand();
    }
  });
  show();

  return {
    // What the address asked for, as the page will start it: the lesson by its
    // Italian name, the values as given (the program's own follow once it
    // shows them), and the address's settings kept as they were written.
    given({ lesson = '', values = '', settings = [] }) {
      state.lesson = lesson;
      state.values = values;
      state.playing = lesson !== '';
      state.settings = settings;
      show();
    },
    get value() { return field.value; },
  };
})();
