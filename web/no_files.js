// The page gives the program no files (a lesson it opened is handed in as
// text): opening, looking up or removing a file by name fails as for a file
// that is not there, so the program's file calls fail with their own messages.
// The standard output and error need no files.
mergeInto(LibraryManager.library, {
  __syscall_open: function() { return -{{{ cDefine('ENOENT') }}}; },
  __syscall_stat64: function() { return -{{{ cDefine('ENOENT') }}}; },
  __syscall_lstat64: function() { return -{{{ cDefine('ENOENT') }}}; },
  __syscall_fstatat64: function() { return -{{{ cDefine('ENOENT') }}}; },
  __syscall_unlink: function() { return -{{{ cDefine('ENOENT') }}}; },
});
