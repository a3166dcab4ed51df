// Runs inside the game's script, before the program starts.
Module['undercutState'] = Module['undercutState'] || {};
Module['print'] = Module['print'] || function (text) { console.log(text); };
Module['printErr'] = Module['printErr'] || function (text) { console.warn(text); };

// Browsers start sound suspended until the player touches the page; wake it on the first touch.
(function () {
  if (typeof document === 'undefined') return;
  var wake = function () {
    try {
      if (typeof AL !== 'undefined' && AL.contexts) {
        for (var id in AL.contexts) {
          var ctx = AL.contexts[id];
          if (ctx && ctx.audioCtx && ctx.audioCtx.state !== 'running') ctx.audioCtx.resume();
        }
      }
    } catch (e) {}
  };
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, wake, { passive: true });
  });
})();
