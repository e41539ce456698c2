// The page around the game's module: where it prints, the script it reads (fetched before it
// starts), and `window.pennow`, the calls the browser test (or a curious player) may make.
(function () {
  'use strict';
  var status = document.getElementById('status');
  var params = new URLSearchParams(window.location.search);
  var script = params.get('script');
  var running = false; // the module's calls exist only once its runtime has started

  var Module = {
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    setStatus: function (text) { if (status) status.textContent = text; },
    preRun: [function () {
      FS.mkdir('/scripts');
      // Only a plain file name; the program checks it again and says what is wrong.
      if (!script || !/^[A-Za-z0-9_-][A-Za-z0-9._-]*$/.test(script)) return;
      addRunDependency('script');
      fetch('scripts/' + encodeURIComponent(script)).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (data) {
        FS.writeFile('/scripts/' + script, new Uint8Array(data));
      }).catch(function (e) {
        console.error('pennow: script ' + script + ' cannot be fetched: ' + e.message + '; playing without it');
      }).finally(function () { removeRunDependency('script'); });
    }],
    onRuntimeInitialized: function () {
      running = true;
      if (status) status.remove();
      status = null;
    },
  };
  window.Module = Module;

  function call(name) {
    var f = Module['_' + name];
    if (!running || !f) throw new Error('the game is not running yet');
    return f.apply(null, Array.prototype.slice.call(arguments, 1));
  }

  function withDoubles(n, fn) {
    var ptr = Module._malloc(8 * n);
    try {
      var count = fn(ptr);
      return { count: count, values: Array.from(Module.HEAPF64.subarray(ptr >> 3, (ptr >> 3) + n)) };
    } finally {
      Module._free(ptr);
    }
  }

  window.pennow = {
    // Resolves once the game's frames run.
    ready: function () {
      return new Promise(function (resolve) {
        (function check() {
          if (running && Module._pennow_frame() >= 0) resolve(); else setTimeout(check, 20);
        })();
      });
    },
    // -1 until the game's frames run.
    frame: function () { return running ? call('pennow_frame') : -1; },
    // Fixed steps only: hold before frame f (null runs on).
    hold: function (f) { call('pennow_hold', f === null || f === undefined ? -1 : f); },
    autoplay: function (on) { call('pennow_autoplay', on ? 1 : 0); },
    // The frame as {width, height, data} (RGBA rows from the top).
    screenshot: function () {
      var ptr = call('pennow_screenshot');
      if (!ptr) return null;
      var w = call('pennow_screenshot_width'), h = call('pennow_screenshot_height');
      return { width: w, height: h, data: new Uint8ClampedArray(Module.HEAPU8.slice(ptr, ptr + w * h * 4)) };
    },
    // Client points of the idle items on the floor: [[x, y], ...].
    items: function () {
      var r = withDoubles(64, function (ptr) { return call('pennow_idle_items', ptr, 32); });
      var out = [];
      for (var i = 0; i < r.count; ++i) out.push([r.values[2 * i], r.values[2 * i + 1]]);
      return out;
    },
    // A design point (320 x 480, origin bottom left) as a client point.
    toClient: function (x, y) {
      var r = withDoubles(2, function (ptr) { return call('pennow_design_to_client', x, y, ptr); });
      return r.count ? r.values : null;
    },
    // The room's menu ('menu') or album ('album') button as a client point; null outside the room.
    roomButton: function (which) {
      var r = withDoubles(2, function (ptr) { return call('pennow_room_button', which === 'album' ? 1 : 0, ptr); });
      return r.count ? r.values : null;
    },
    menuOpen: function () { return call('pennow_menu_open') === 1; },
    // The room in free play: no menu, album, letter or talk opening or open.
    freePlay: function () { return call('pennow_free_play') === 1; },
    // How often the game asked whether to quit (the back key: Escape).
    quitQuestions: function () { return call('pennow_quit_questions'); },
    money: function () { return call('pennow_money'); },
    point: function () { return call('pennow_point'); },
    storeCopies: function () { return call('pennow_store_copies'); },
    storeFailures: function () { return call('pennow_store_failures'); },
    storeExisted: function () { return call('pennow_store_existed') === 1; },
  };
})();
