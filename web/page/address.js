// What the address asks for: ?lezione=NAME plays a lesson, ?valori=V;A;T;O
// enters four values and starts the animation, ?speed=N sets the device's
// speed as SORGENTI_SPEED does; anything else is said on the page and the
// program starts as usual. The machine answers, before the program starts,
// which lessons it holds and whether a lesson, values or a speed would start,
// by the checks it makes of them itself. The address field shows the
// link to the page as it is.
/* exported readAddress */
/* global query */

// The machine's lessons, in their teaching order, as links of the page.
function listLessons(m) {
  const lessons = m.ccall('sorgenti_lessons', 'string', [], []).split('\n')
    .filter((line) => line !== '')
    .map((line) => {
      const [name, title] = line.split('\t');
      return { name, title };
    });
  const list = document.querySelector('#lezioni ul');
  for (const { name, title } of lessons) {
    const link = document.createElement('a');
    link.href = `?lezione=${encodeURIComponent(name)}`;
    link.textContent = title;
    const item = document.createElement('li');
    item.append(link);
    list.append(item);
  }
  return lessons;
}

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
  if (query.has('lezione')) {
    const name = query.get('lezione');
    if (check('sorgenti_check_lesson', name)) {
      asked.SORGENTI_LESSON = name;
    } else {
      problems.push(`Nessuna lezione si chiama «${name}» ` +
                    `(${lessons.map((l) => l.name).join(', ')}).`);
    }
  }
  if (query.has('valori')) {
    const values = query.get('valori');
    if (asked.SORGENTI_LESSON) {
      problems.push('Una lezione o dei valori, non entrambi: si gioca la lezione.');
    } else if (check('sorgenti_check_values', values)) {
      asked.SORGENTI_VALUES = values;
    } else {
      problems.push(`«${values}» non sono quattro valori: servono quattro numeri separati da ` +
                    'punto e virgola, per esempio ?valori=1;0;1;2 oppure ?valori=0,5;0;1;2.');
    }
  }
  // An empty ?speed= is the default speed, as an empty SORGENTI_SPEED is.
  let speed;
  if (query.has('speed')) {
    const given = query.get('speed');
    if (given === '' || check('sorgenti_check_speed', given)) {
      speed = given;
    } else {
      problems.push(`«${given}» non è una velocità: serve un numero da 0.015625 (1/64) a 64, ` +
                    'oppure 0 per la massima.');
    }
  }
  return { asked, problems, speed };
}

const address = document.getElementById('indirizzo');
address.value = location.href;
address.addEventListener('focus', () => address.select());
