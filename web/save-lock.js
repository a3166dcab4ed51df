// Runs inside the game's script, before the program starts: one tab at a time writes the save.
// The first tab takes a Web Lock named after the save and holds it until the tab closes; a second
// tab finds it taken, and the game there writes nothing and tells the player that the game is already
// open (game/Vorlo/Data/SaveLock reads Module.undercutSaveLock: 'held', 'taken', or unset where the
// browser has no Web Locks).
(function() {
if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request) return;
Module['undercutSaveLock'] = 'asking';
navigator.locks
    .request(
        'undercut-save', {ifAvailable: true},
        function(lock) {
            if (!lock) {
                Module['undercutSaveLock'] = 'taken';
                return undefined;
            }
            Module['undercutSaveLock'] = 'held';
            // Held for as long as the page lives.
            return new Promise(function() {});
        })
    .catch(function() { Module['undercutSaveLock'] = undefined; });
})();
