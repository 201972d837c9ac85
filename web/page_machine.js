// Joined to the program's glue (--pre-js), inside it: what the page's scripts
// need from the machine beyond its exported functions. A lesson's text handed
// to the program, before main, as the script file it names, and the text of a
// C string in the machine's memory.
Module['giveScript'] = (path, text) => addOnPreMain(() => {
  const name = new TextEncoder().encode(path);
  const bytes = new TextEncoder().encode(text);
  const buffer = Module['_sorgenti_script_buffer'](name.length + bytes.length);
  HEAPU8.set(name, buffer);  // the heap as it is once the buffer is made
  HEAPU8.set(bytes, buffer + name.length);
  Module['_sorgenti_hold_script'](name.length);
});
Module['textAt'] = (pointer) => UTF8ToString(pointer);
