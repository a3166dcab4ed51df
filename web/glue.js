// Runs inside the game's script, before the program starts: the page's side of the game's life in a
// browser. It tells the game what happens to the page (engine/backends/platform/PageState.h), copies
// the save into the browser's storage (PersistentStorage.h), and wakes the sound on the first touch.
Module['undercutState'] = Module['undercutState'] || {};
Module['print'] = Module['print'] || function (text) { console.log(text); };
Module['printErr'] = Module['printErr'] || function (text) { console.warn(text); };

(function () {
  if (typeof document === 'undefined') return;

  // Calls into the game once it runs; before that there is nothing to tell.
  function call(name) {
    var fn = Module['_' + name];
    if (typeof fn !== 'function' || !runtimeInitialized) return false;
    fn.apply(null, Array.prototype.slice.call(arguments, 1));
    return true;
  }

  // --- The save: every write the game reports is copied into the browser's storage at once (one copy
  // at a time; writes meanwhile make one more). Hiding or leaving the page flushes what is pending.
  var saving = false, again = false;
  Module['undercutSaveDirty'] = false;
  Module['undercutSync'] = function () {
    Module['undercutSaveDirty'] = true;
    if (saving) { again = true; return; }
    saving = true;
    var run = function () {
      again = false;
      Module['undercutSaveDirty'] = false;
      FS.syncfs(false, function (err) {
        if (err) console.warn('undercut: saving to the browser storage failed', err);
        if (again) { run(); return; }
        saving = false;
        Module['undercutSyncCount'] = (Module['undercutSyncCount'] || 0) + 1;
      });
    };
    run();
  };
  function flush() {
    Module['undercutFlushCount'] = (Module['undercutFlushCount'] || 0) + 1;
    if (Module['undercutSaveDirty'] && !saving) Module['undercutSync']();
  }

  // --- Interruptions: hidden (another tab, the phone locked), the focus lost, a phone held upright
  // (where the page asks to be turned). The game pauses on each.
  var upright = window.matchMedia ? window.matchMedia('(orientation: portrait) and (max-width: 900px)') : null;
  var blurred = false;
  function interruptions() {
    return (document.visibilityState === 'hidden' ? 1 : 0) | (blurred ? 2 : 0) | (upright && upright.matches ? 4 : 0);
  }
  function tell() { call('undercut_page_interrupted', interruptions()); }
  document.addEventListener('visibilitychange', function () {
    tell();
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);
  window.addEventListener('blur', function () { blurred = true; tell(); });
  window.addEventListener('focus', function () { blurred = false; tell(); });
  if (upright) {
    if (upright.addEventListener) upright.addEventListener('change', tell);
    else if (upright.addListener) upright.addListener(tell);
  }

  // --- The safe area of a notched screen, in CSS pixels (?safearea=L,T,R,B stands in for one in tests).
  var probe = null;
  function safeArea() {
    var forced = /[?&]safearea=(\d{1,3}),(\d{1,3}),(\d{1,3}),(\d{1,3})(?:&|$)/.exec(location.search);
    if (forced) return [+forced[1], +forced[2], +forced[3], +forced[4]];
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    return [parseFloat(s.paddingLeft) || 0, parseFloat(s.paddingTop) || 0, parseFloat(s.paddingRight) || 0,
            parseFloat(s.paddingBottom) || 0];
  }
  function tellSafeArea() {
    var a = safeArea();
    Module['undercutState'].safeArea = a;
    call('undercut_page_safe_area', a[0], a[1], a[2], a[3]);
  }
  window.addEventListener('resize', tellSafeArea);
  window.addEventListener('orientationchange', tellSafeArea);

  // Once the game runs, it hears the page's state as it is.
  Module['onRuntimeInitialized'] = function () { tell(); tellSafeArea(); };

  // --- Sound: browsers may start it suspended until the player touches the page. The page asks
  // whether it is held back (to say "tap to start") and wakes it on the first touch.
  function contexts() {
    var out = [];
    try {
      if (typeof AL !== 'undefined' && AL.contexts)
        for (var id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) out.push(AL.contexts[id].audioCtx);
    } catch (e) {}
    return out;
  }
  Module['undercutAudioHeld'] = function () {
    return contexts().some(function (c) { return c.state === 'suspended'; });
  };
  // Wakes the sound; `done` is called once every context runs.
  Module['undercutWakeAudio'] = function (done) {
    var waits = contexts().filter(function (c) { return c.state !== 'running'; }).map(function (c) {
      try { return c.resume(); } catch (e) { return Promise.resolve(); }
    });
    if (done) Promise.all(waits).then(done, function () {});
  };
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () { Module['undercutWakeAudio'](); }, { passive: true });
  });

  // --- The first screen's hold: until the player's first tap where the sound is held back.
  Module['undercutHold'] = function (held) { call('undercut_page_hold', held ? 1 : 0); };
})();
