// Runs inside orbling.js, before the game. The writable directory /save lives in the browser's
// IndexedDB: it is copied in before main may run, and copied out whenever the game has written
// a file (Module.orblingPersist, called by main.cpp). If the stored files cannot be read, the
// game still plays but nothing is copied out, so a player's stored progress is never replaced
// by a new player's; the page is told (Module.onStorageProblem).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Settings (the remembered language) live in the browser's storage too.
  ENV.XDG_CONFIG_HOME = '/save/.config';
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('orbling-save');
  FS.syncfs(true, function (error) {
    if (error) {
      Module.orblingStorageUnreadable = true;
      console.warn('orbling: the stored game cannot be read from this browser (' + error + '); progress will not be kept');
      if (Module.onStorageProblem) Module.onStorageProblem(String(error));
    }
    removeRunDependency('orbling-save');
  });
});

// One copy at a time; a request during a copy makes one more copy afterwards.
Module.orblingPersisting = false;
Module.orblingPersistAgain = false;
Module.orblingPersistCount = 0;
Module.orblingPersist = function () {
  if (Module.orblingStorageUnreadable) return;
  if (Module.orblingPersisting) {
    Module.orblingPersistAgain = true;
    return;
  }
  Module.orblingPersisting = true;
  FS.syncfs(false, function (error) {
    Module.orblingPersisting = false;
    if (error) {
      console.warn('orbling: the game could not be stored in this browser (' + error + ')');
      if (Module.onStorageProblem) Module.onStorageProblem(String(error));
    } else {
      Module.orblingPersistCount++;
    }
    if (Module.orblingPersistAgain) {
      Module.orblingPersistAgain = false;
      Module.orblingPersist();
    }
  });
};

Module.orblingStarted = Module.orblingStarted || function () {};
Module.orblingEnded = Module.orblingEnded || function () {};
Module.orblingFailed = Module.orblingFailed || function () {};

// Hands a file of the game (the share screenshot) to the player: through the Web Share API
// where the browser can share files (phones), else as a download.
Module.orblingShareFile = function (path) {
  var bytes;
  try {
    bytes = FS.readFile(path);
  } catch (error) {
    console.warn('orbling: nothing to share at ' + path);
    return;
  }
  var name = path.split('/').pop() || 'orbling.png';
  var type = /\.png$/i.test(name) ? 'image/png' : 'application/octet-stream';
  var file = typeof File === 'function' ? new File([bytes], name, {type: type}) : null;
  if (file && navigator.canShare && navigator.canShare({files: [file]})) {
    navigator.share({files: [file], title: 'Orbling'}).catch(function (error) {
      if (error && error.name !== 'AbortError') Module.orblingDownload(bytes, name, type);
    });
    return;
  }
  Module.orblingDownload(bytes, name, type);
};

Module.orblingDownload = function (bytes, name, type) {
  var url = URL.createObjectURL(new Blob([bytes], {type: type}));
  var link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  Module.orblingDownloads = (Module.orblingDownloads || 0) + 1;
};

// A touch screen shows no keyboard for the game's canvas: when a host dialog's text field
// opens there, the page asks for the text and hands it to the field.
Module.orblingAskForText = function () {
  if (!window.matchMedia || !window.matchMedia('(pointer: coarse)').matches) return;
  setTimeout(function () {
    var text = window.prompt('');
    if (text) Module.ccall('orbling_type_text', null, ['string'], [text]);
  }, 0);
};
