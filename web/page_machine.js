// Joined to the program's glue (--pre-js), inside it: what the page's scripts
// need from the machine beyond its exported functions. A lesson's text written
// into the machine's memory files before the run, and the text of a C string in
// the machine's memory.
Module['writeFile'] = (path, text) => FS.writeFile(path, text);
Module['textAt'] = (pointer) => UTF8ToString(pointer);
