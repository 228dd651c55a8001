// Emscripten 3.1.6 (Debian 12's) truncates a file to the low 32 bits of the
// length asked for, read as a signed number, so any length past 2 GiB comes
// out wrong; 3.1.69 (Debian 13's) reads both halves. The reader's large-file
// cases make their sparse files with resize_file, which truncate serves, so
// the two calls are given both halves here. docs/platforms.md has the trace.
mergeInto(LibraryManager.library, {
  __syscall_truncate64__deps: ['$FS', '$SYSCALLS'],
  __syscall_truncate64: function(path, low, high) {
    try {
      FS.truncate(SYSCALLS.getStr(path), high * 0x100000000 + (low >>> 0));
      return 0;
    } catch (e) {
      if (!(e instanceof FS.ErrnoError))
        throw e;
      return -e.errno;
    }
  },

  __syscall_ftruncate64__deps: ['$FS'],
  __syscall_ftruncate64: function(fd, low, high) {
    try {
      FS.ftruncate(fd, high * 0x100000000 + (low >>> 0));
      return 0;
    } catch (e) {
      if (!(e instanceof FS.ErrnoError))
        throw e;
      return -e.errno;
    }
  },
});
