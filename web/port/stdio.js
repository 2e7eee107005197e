// The standard streams of a WebAssembly build (an emscripten JS library, linked with
// --js-library): file descriptors 0, 1 and 2 carry raw bytes, unchanged and unbuffered, between
// the program and its host. The page's host is Module.stdio, an object with
//   read(max)        the next at most `max` bytes of standard input as a Uint8Array, empty at
//                    the end of input; it may throw, to end a run that needs input not yet typed;
//   write(fd, bytes) bytes written to standard output (1) or error (2), a view into the
//                    program's memory that the host copies if it keeps them; and, in the build
//                    that observes its search (web/port/observer.cpp), the halvings on 3.
// Without one, as under node, they are the process's own file descriptors 0, 1 and 2; what is
// written to 3 is dropped there (node's own descriptors start at 3).

mergeInto(LibraryManager.library, {
  $nibunhouStdio: function() {
    if (Module['stdio']) return Module['stdio'];
    var fs = require('fs');
    // Blocking reads and writes; a descriptor that another process left non-blocking is waited
    // on a millisecond at a time.
    var pause = new Int32Array(new SharedArrayBuffer(4));
    function again(e) {
      if (e.code !== 'EAGAIN') throw e;
      Atomics.wait(pause, 0, 0, 1);
    }
    Module['stdio'] = {
      read: function(max) {
        var bytes = new Uint8Array(max);
        for (;;) {
          try {
            return bytes.subarray(0, fs.readSync(0, bytes, 0, max, null));
          } catch (e) {
            if (e.code === 'EOF') return bytes.subarray(0, 0);
            again(e);
          }
        }
      },
      write: function(fd, bytes) {
        if (fd === 3) return;
        for (var done = 0; done < bytes.length;) {
          try {
            done += fs.writeSync(fd, bytes, done, bytes.length - done);
          } catch (e) {
            again(e);
          }
        }
      }
    };
    return Module['stdio'];
  },

  fd_read__deps: ['$nibunhouStdio'],
  fd_read: function(fd, iov, iovcnt, pnum) {
    if (fd !== 0) return {{{ cDefine('EBADF') }}};
    var room = 0;
    for (var i = 0; i < iovcnt; i++) room += HEAPU32[(iov + i * 8 + 4) >> 2];
    var bytes = nibunhouStdio().read(room);
    // Spread over the buffers in order, as readv does.
    var done = 0;
    for (var i = 0; i < iovcnt && done < bytes.length; i++) {
      var ptr = HEAPU32[(iov + i * 8) >> 2];
      var len = Math.min(HEAPU32[(iov + i * 8 + 4) >> 2], bytes.length - done);
      HEAPU8.set(bytes.subarray(done, done + len), ptr);
      done += len;
    }
    HEAPU32[pnum >> 2] = done;
    return 0;
  },

  // What musl's stdio still holds is written at exit, as the default fd_write has it.
  fd_write__deps: ['$nibunhouStdio', '$flush_NO_FILESYSTEM'],
  fd_write: function(fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2 && fd !== 3) return {{{ cDefine('EBADF') }}};
    var done = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAPU32[(iov + i * 8) >> 2];
      var len = HEAPU32[(iov + i * 8 + 4) >> 2];
      try {
        nibunhouStdio().write(fd, HEAPU8.subarray(ptr, ptr + len));
      } catch (e) {
        // Output that cannot be written (a full disk, a closed pipe) is an error of the write.
        return {{{ cDefine('EIO') }}};
      }
      done += len;
    }
    HEAPU32[pnum >> 2] = done;
    return 0;
  },

  fd_close: function(fd) {
    return 0;
  },

  // The streams are pipes: no seeking.
  fd_seek: function(fd, offset_low, offset_high, whence, newOffset) {
    return {{{ cDefine('ESPIPE') }}};
  }
});
