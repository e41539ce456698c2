// The page around the game's module: which files it loads (the site's hashed names, one picture
// set for this screen, the Japanese face only for a Japanese player), a loading bar over the whole
// download, what the page says to the player in their language (another tab plays, saves are off,
// no WebGL), and `window.pennow`, the calls the browser test (or a curious player) may make.
(function () {
  'use strict';
  // Filled in by the site's assembly (host/web/make-site.py): the version, the hashed name of
  // every file and the asset packs with their sizes.
  var SITE = /*SITE*/null;
  var params = new URLSearchParams(window.location.search);
  var script = params.get('script');
  var running = false; // the module's calls exist only once its runtime has started
  var firstFrameMs = null; // since the page's navigation began

  function url(name) {
    return SITE && SITE.files[name] ? SITE.files[name] : name;
  }

  // The player's language, by the game's own rule: lang=ja|en, else the browser's.
  var lang = params.get('lang');
  if (lang !== 'ja' && lang !== 'en') lang = /^ja([-_]|$)/i.test(navigator.language || '') ? 'ja' : 'en';
  document.documentElement.lang = lang;
  var TEXTS = {
    en: {
      loading: 'Loading…',
      busy: 'Pennow is open in another tab.',
      playHere: 'Play here',
      asking: 'Saving the game in the other tab…',
      moved: 'Pennow is now playing in another tab, with your progress saved.',
      savesOff: 'This browser keeps nothing for this page: you can play, but your progress will not be saved.',
      noWebgl: 'Pennow needs WebGL, which this browser does not give. Try another browser, or turn on its hardware acceleration.',
      failed: 'Pennow could not be loaded. Check the connection and reload the page.',
    },
    ja: {
      loading: '読み込み中…',
      busy: 'Pennow はほかのタブで開いています。',
      playHere: 'ここで遊ぶ',
      asking: 'ほかのタブでセーブしています…',
      moved: 'Pennow はほかのタブで遊んでいます。進み具合はセーブしました。',
      savesOff: 'このブラウザはこのページのデータを残しません。遊べますが、進み具合はセーブされません。',
      noWebgl: 'Pennow には WebGL が必要ですが、このブラウザでは使えません。ほかのブラウザを使うか、ハードウェアアクセラレーションをオンにしてください。',
      failed: 'Pennow を読み込めませんでした。接続を確かめて、ページを読み込み直してください。',
    },
  };
  var T = TEXTS[lang];

  // --- what the page shows over the game ---
  var status = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  var bar = document.getElementById('status-bar-fill');
  var notice = document.getElementById('notice');
  var noticeText = document.getElementById('notice-text');
  var noticeButton = document.getElementById('notice-button');
  var banner = document.getElementById('banner');
  var shown = null; // the notice on screen: 'busy', 'asking', 'moved', 'no-webgl', 'failed' or null
  statusText.textContent = T.loading;

  function showNotice(kind, text, button, onClick) {
    shown = kind;
    noticeText.textContent = text;
    noticeButton.hidden = !button;
    noticeButton.textContent = button || '';
    noticeButton.onclick = onClick || null;
    notice.hidden = false;
    if (status) status.hidden = true;
  }
  function hideNotice() {
    shown = null;
    notice.hidden = true;
    if (status && !running) status.hidden = false;
  }
  function fail(kind, text) {
    showNotice(kind, text);
    if (status) status.remove();
    status = null;
  }

  // --- no WebGL: say so, and download nothing ---
  function hasWebgl() {
    try {
      var c = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (c.getContext('webgl') || c.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }
  if (!hasWebgl()) {
    fail('no-webgl', T.noWebgl);
    window.pennow = { notice: function () { return shown; }, ready: function () { return new Promise(function () {}); } };
    return;
  }

  // --- no IndexedDB (blocked, or a browser without it): the game plays without lasting saves ---
  var noIndexedDb = false;
  try {
    noIndexedDb = !window.indexedDB;
  } catch (e) {
    noIndexedDb = true; // the getter throws where storage is refused
  }
  if (noIndexedDb) {
    // The engine's fetch opens a database as it loads and cannot bear a missing one: it gets one
    // that fails as a refused one does.
    try {
      Object.defineProperty(window, 'indexedDB', { configurable: true, writable: true, value: {
        open: function () {
          var rq = {};
          setTimeout(function () { if (rq.onerror) rq.onerror(new Event('error')); }, 0);
          return rq;
        },
      } });
    } catch (e) {}
  }

  // --- the download, counted as one bar ---
  var canvas = document.getElementById('canvas');
  // The picture set this screen draws: the hd pictures once the 2:3 design area is drawn larger
  // than 1.25 times its 320 x 480 points (size=WxH sets the frame of a test run).
  function useHd() {
    var m = /^(\d{1,4})x(\d{1,4})$/.exec(params.get('size') || '');
    var w, h;
    if (m && +m[1] >= 1 && +m[1] <= 4096 && +m[2] >= 1 && +m[2] <= 4096) {
      w = +m[1];
      h = +m[2];
    } else {
      var r = canvas.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
      w = r.width * ratio;
      h = r.height * ratio;
    }
    return Math.min(w / 320, h / 480) > 1.25;
  }
  var pictures = useHd() ? 'pictures-hd' : 'pictures';
  var packs = ['assets', pictures, 'font-latin'];
  // Japanese players also get the pictures whose words are Japanese, and the Japanese face.
  if (lang === 'ja') packs.push(pictures + '-ja', 'font-ja');
  var loads = {}; // name: [bytes so far, all of it]
  function sizeOf(name) { return SITE && SITE.sizes[name] ? SITE.sizes[name] : 0; }
  function progress(name, done) {
    loads[name][0] = done;
    var have = 0, all = 0;
    for (var k in loads) { have += loads[k][0]; all += loads[k][1]; }
    if (bar && all > 0) bar.style.width = Math.min(100, (100 * have) / all).toFixed(1) + '%';
  }
  ['pennow.js', 'pennow.wasm'].concat(packs.map(function (p) { return p + '.pack'; })).forEach(function (n) {
    loads[n] = [0, sizeOf(n)];
  });
  // A file's bytes, counted into the bar as they arrive.
  function fetchCounted(name) {
    return fetch(url(name)).then(function (r) {
      if (!r.ok) throw new Error(name + ': HTTP ' + r.status);
      if (!r.body || !window.ReadableStream) {
        return r.arrayBuffer().then(function (b) { progress(name, b.byteLength); return b; });
      }
      var reader = r.body.getReader(), chunks = [], got = 0;
      return (function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var out = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { out.set(c, at); at += c.length; });
            return out.buffer;
          }
          chunks.push(step.value);
          got += step.value.length;
          progress(name, got);
          return next();
        });
      })();
    });
  }
  function loadFailed(e) {
    console.error('pennow: the game cannot be loaded: ' + (e && e.message ? e.message : e));
    fail('failed', T.failed);
  }
  var packBytes = packs.map(function (p) { return fetchCounted(p + '.pack'); });
  var wasmBytes = fetchCounted('pennow.wasm');

  // A pack: "PNPK", the index's length (4 bytes, little end first), the index as JSON
  // ([[path, size], ...]), then the files' bytes in its order. Its files go under /assets.
  function unpack(buffer) {
    var view = new DataView(buffer);
    if (buffer.byteLength < 8 || view.getUint32(0, false) !== 0x504e504b) throw new Error('not a pack');
    var length = view.getUint32(4, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 8, length)));
    var at = 8 + length;
    index.forEach(function (entry) {
      var path = '/assets/' + entry[0];
      var slash = path.lastIndexOf('/');
      FS.mkdirTree(path.substring(0, slash));
      FS.writeFile(path, new Uint8Array(buffer, at, entry[1]));
      at += entry[1];
    });
  }

  // --- another tab, saves that will not last: said by the storage (engine/platform/web) ---
  function onNotice(kind, ask) {
    if (kind === 'busy') {
      var claim = function () {
        showNotice('asking', T.asking);
        ask();
      };
      // A tab that handed the game over and was told to play here again asks at once.
      if (sessionStorage.getItem('pennow-claim')) {
        sessionStorage.removeItem('pennow-claim');
        claim();
      } else {
        showNotice('busy', T.busy, T.playHere, claim);
      }
    } else if (kind === 'playing') {
      if (shown === 'busy' || shown === 'asking') hideNotice();
      // The tab that keeps the game asks the browser not to clear it when space runs short.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    } else if (kind === 'moved') {
      showNotice('moved', T.moved, T.playHere, function () {
        try { sessionStorage.setItem('pennow-claim', '1'); } catch (e) {}
        window.location.reload();
      });
    } else if (kind === 'saves-off') {
      banner.textContent = T.savesOff;
      banner.hidden = false;
    }
  }

  var Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    locateFile: function (name) { return url(name); },
    pennowNotice: onNotice,
    pennowNoIndexedDb: noIndexedDb,
    // The engine, compiled while it arrives, its bytes counted.
    instantiateWasm: function (imports, done) {
      wasmBytes.then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (out) {
        done(out.instance, out.module);
      }).catch(loadFailed);
      return {};
    },
    preRun: [function () {
      FS.mkdir('/scripts');
      addRunDependency('packs');
      Promise.all(packBytes).then(function (buffers) {
        buffers.forEach(unpack);
        removeRunDependency('packs');
      }).catch(loadFailed);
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
      (function firstFrame() {
        if (Module._pennow_frame() >= 1) firstFrameMs = performance.now();
        else requestAnimationFrame(firstFrame);
      })();
      if (status) status.remove();
      status = null;
      if (shown === 'asking' || shown === 'busy') hideNotice();
      // The packs this screen used join the offline copy of this version.
      if ('serviceWorker' in navigator && SITE) {
        navigator.serviceWorker.ready.then(function (reg) {
          if (reg.active) reg.active.postMessage({ keep: packs.map(function (p) { return url(p + '.pack'); }) });
        });
      }
    },
  };
  window.Module = Module;

  var engine = document.createElement('script');
  engine.src = url('pennow.js');
  engine.onload = function () { progress('pennow.js', loads['pennow.js'][1]); };
  engine.onerror = function () { loadFailed(new Error('pennow.js did not load')); };
  document.body.appendChild(engine);

  // Offline after one visit: the service worker keeps this version's files.
  if ('serviceWorker' in navigator && SITE && window.isSecureContext) {
    navigator.serviceWorker.register('service-worker.js').catch(function (e) {
      console.log('pennow: no offline copy: ' + e.message);
    });
  }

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
    // The site's version, and the asset packs this page loaded.
    version: function () { return SITE ? SITE.version : null; },
    packs: function () { return packs.slice(); },
    // When the game's first frame was drawn (milliseconds since the navigation began), or null.
    firstFrameMs: function () { return firstFrameMs; },
    // The notice over the game ('busy', 'asking', 'moved', 'no-webgl', 'failed' or null), and
    // whether the page says saves are off.
    notice: function () { return shown; },
    savesOff: function () { return !banner.hidden; },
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
    // The sound effects started, and those dropped as too old once the audio could run.
    sounds: function () {
      var a = window.pennowAudio;
      return a ? { state: a.ctx ? a.ctx.state : 'none', started: a.started || 0, dropped: a.dropped || 0 } : null;
    },
  };
})();
