// The WebAssembly half's calls to the page (declared in Page.h), handed to
// KavrelPage (kavrel-page.js). The waiting ones put the game's stack aside
// (asyncify) until the page answers.
mergeInto(LibraryManager.library, {
  kavrel_page_picture: function (id, width, height, argb) {
    KavrelPage.picture(id, width, height, HEAPU32.slice(argb >> 2, (argb >> 2) + width * height));
  },
  kavrel_page_forget_picture: function (id) {
    KavrelPage.forgetPicture(id);
  },
  kavrel_page_scene: function (json) {
    KavrelPage.showScene(JSON.parse(UTF8ToString(json)));
  },
  kavrel_page_sound: function (file) {
    KavrelPage.sound(UTF8ToString(file));
  },
  kavrel_page_message_box: function (title, prompt, critical) {
    return Asyncify.handleSleep(function (wakeUp) {
      KavrelPage.messageBox(UTF8ToString(title), UTF8ToString(prompt), critical !== 0).then(function () {
        wakeUp();
      });
    });
  },
  kavrel_page_wait_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      KavrelPage.nextFrame().then(wakeUp);
    });
  },
  kavrel_page_pause: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      setTimeout(wakeUp, milliseconds);
    });
  },
  kavrel_page_text_width: function (font, text) {
    return KavrelPage.textWidth(UTF8ToString(font), UTF8ToString(text));
  },
  kavrel_page_ended: function () {
    KavrelPage.ended();
  },
  kavrel_page_dump: function (json) {
    KavrelPage.dump(JSON.parse(UTF8ToString(json)));
  },
  kavrel_page_script_ended: function () {
    KavrelPage.scriptEnded();
  },
  kavrel_page_runtime_error: function (number, description) {
    KavrelPage.runtimeError(number, UTF8ToString(description));
  },
  // Only the score folder's lock reaches beyond this page; any other is
  // this page's alone, and granted at once without waiting.
  kavrel_page_lock: function (fd, operation) {
    var stream = FS.getStream(fd);
    if (!stream) return 8;
    if (!KavrelPage.isScoreFolder(stream.path)) return 0;
    return Asyncify.handleSleep(function (wakeUp) {
      KavrelPage.lockFolder(fd, operation).then(wakeUp);
    });
  },
  // A lock taken with flock ends with the handle it was taken on.
  fd_close: function (fd) {
    KavrelPage.closed(fd);
    try {
      FS.close(SYSCALLS.getStreamFromFD(fd));
      return 0;
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
  // A save reaches the browser's storage when the game makes it lasting
  // (the score folder synced after the new table took the old one's place),
  // or fails as a disk would, with the reason shown on the page.
  fd_sync: function (fd) {
    return Asyncify.handleSleep(function (wakeUp) {
      var stream = FS.getStream(fd);
      if (!stream) {
        wakeUp(8);
        return;
      }
      KavrelPage.persist(stream.path).then(
        function () { wakeUp(0); },
        function (errno) { wakeUp(errno); });
    });
  },
});
