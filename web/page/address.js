// What the address asks for: ?lezione=NAME plays a lesson, ?valori=V;A;T;O
// enters four values and starts the animation, ?speed=N and ?scala=intera set
// the machine; anything else, and any key it does not know, is said on the
// page and the program starts as usual. The machine answers, before the
// program starts, which lessons it holds and whether a lesson or values would
// start, by the checks it makes of them itself. The link to what is on the
// screen starts from what the address asked for (page/link.js).
/* exported readAddress */
/* global query, screenLink */

// The machine's lessons, in their teaching order, as links of the page by
// their Italian names.
function listLessons(m) {
  const lessons = m.ccall('sorgenti_lessons', 'string', [], []).split('\n')
    .filter((line) => line !== '')
    .map((line) => {
      const [name, italian, title] = line.split('\t');
      return { name, italian, title };
    });
  const list = document.querySelector('#lezioni ul');
  for (const { italian, title } of lessons) {
    const link = document.createElement('a');
    link.href = `?lezione=${encodeURIComponent(italian)}`;
    link.textContent = title;
    const item = document.createElement('li');
    item.append(link);
    list.append(item);
  }
  return lessons;
}

// The speed ?speed= asks for, as SORGENTI_SPEED takes it: null when the
// machine would refuse it at its start. The machine's own check where the
// build exports one; else the same rule, local: digits, optionally a point and
// more digits, blanks around, a finite number.
function speedRefused(m, given) {
  if (m._sorgenti_check_speed) {
    const said = m.ccall('sorgenti_check_speed', 'string', ['string'], [given]);
    if (said) console.warn(said);
    return said !== '';
  }
  return !/^[ \t]*[0-9]+(\.[0-9]+)?[ \t]*$/.test(given) || !Number.isFinite(Number(given));
}

// The keys the address takes; any other is named on the page.
const ADDRESS_KEYS = ['lezione', 'valori', 'scala', 'speed', 'osservatore'];

// The settings the address asks for, and what is wrong with it, in words for
// the page; the machine's own line about it goes to the console.
function readAddress(m) {
  const lessons = listLessons(m);
  const check = (name, given) => {
    const said = m.ccall(name, 'string', ['string'], [given]);
    if (said) console.warn(said);
    return said === '';
  };
  const asked = {};
  const problems = [];
  const link = { lesson: '', values: '', settings: [] };
  const unknown = [...query.keys()].filter((key) => !ADDRESS_KEYS.includes(key));
  for (const key of new Set(unknown)) {
    const value = query.get(key);
    problems.push(`La pagina non conosce «${value ? `${key}=${value}` : key}» ` +
                  `(conosce ${ADDRESS_KEYS.join(', ')}).`);
  }
  if (query.has('scala') && query.get('scala') !== 'intera') {
    problems.push(`«scala=${query.get('scala')}» non si usa: la scala è solo «intera».`);
  }
  if (query.has('speed')) {
    const speed = query.get('speed');
    // An empty ?speed= is the default speed, as an empty SORGENTI_SPEED is.
    if (speed !== '' && speedRefused(m, speed)) {
      problems.push(`«speed=${speed}» non è una velocità: serve un numero da 0.015625 (1/64) ` +
                    'a 64, oppure 0 per la massima (1 la normale, 2 il doppio).');
    } else if (speed !== '') {
      asked.SORGENTI_SPEED = speed;
      link.settings.push(`speed=${encodeURIComponent(speed)}`);
    }
  }
  if (query.has('lezione')) {
    const name = query.get('lezione');
    if (check('sorgenti_check_lesson', name)) {
      asked.SORGENTI_LESSON = name;
      const lesson = lessons.find((l) => [l.name, l.italian].includes(name.toLowerCase()));
      link.lesson = lesson ? lesson.italian : encodeURIComponent(name);
    } else {
      problems.push(`Nessuna lezione si chiama «${name}» ` +
                    `(${lessons.map((l) => l.italian).join(', ')}).`);
    }
  }
  if (query.has('valori')) {
    const values = query.get('valori');
    if (asked.SORGENTI_LESSON) {
      problems.push('Una lezione e dei valori insieme: si gioca la lezione, senza i valori.');
    } else if (check('sorgenti_check_values', values)) {
      asked.SORGENTI_VALUES = values;
      link.values = values.replace(/[^-0-9.,;]/g, '');
    } else {
      problems.push(`«${values}» non sono quattro valori: servono quattro numeri separati da ` +
                    'punto e virgola, per esempio ?valori=1;0;1;2 oppure ?valori=0,5;0;1;2.');
    }
  }
  if (query.get('scala') === 'intera') link.settings.unshift('scala=intera');
  screenLink.given(link);
  return { asked, problems };
}
