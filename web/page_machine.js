// Joined to the program's glue (--pre-js), inside it: what the page's scripts
// need from the machine beyond its exported functions. Texts written one after
// another, as UTF-8, into a buffer of the machine's memory that make(bytes)
// gives (the calls that take them find where each ends from the lengths); a
// lesson's text handed to the program, before main, as the script file it
// names; and the text of a C string in the machine's memory.
Module['putTexts'] = (make, ...texts) => {
  const parts = texts.map((text) => new TextEncoder().encode(text));
  const buffer = make(parts.reduce((bytes, part) => bytes + part.length, 0));
  let at = buffer;
  for (const part of parts) {
    HEAPU8.set(part, at);  // the heap as it is once the buffer is made
    at += part.length;
  }
  return { buffer, lengths: parts.map((part) => part.length) };
};
Module['giveScript'] = (path, text) => addOnPreMain(() => {
  const { lengths } = Module['putTexts'](Module['_sorgenti_script_buffer'], path, text);
  Module['_sorgenti_hold_script'](lengths[0]);
});
Module['textAt'] = (pointer) => UTF8ToString(pointer);
