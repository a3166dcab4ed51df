#pragma once
// The web page and the game, both ways. The page reads values the game publishes
// (window.Module.undercutState[key]: frames drawn, taps handled, game time, what a browser test or the
// page's own script wants to know). The page tells the game what happens to it (web/glue.js calls
// the exported functions below): hidden and shown again, the focus lost, the phone turned upright
// (reported as engine::Application interruptions, which pause the game), the game held until the
// player's first tap where the browser keeps sound back until then, and the safe area of a notched
// screen. Natively nothing is published and the page never holds the game.

namespace engine::platform {

void PublishToPage(const char* key, double value);

// What the main loop tells the page after every frame, in one call.
struct FrameReport {
    double frames = 0.0, clicks = 0.0, gameTime = 0.0, steps = 0.0, paused = 0.0;
    double stepMs = 0.0, drawMs = 0.0, prepareMs = 0.0;  // this frame's steps, drawing, renderer's own share
};
void PublishFrame(const FrameReport& report);

// True while something on the page watches the game's readouts (window.undercutWatch, which the
// browser tests set): the readouts that walk the whole interface are made only then, so a player's
// page does not pay for them.
bool PageWatched();

// True while the page holds the game: its first screen asks for a tap (to start the sound), and until
// that tap no game time passes.
bool PageHoldsGame();
// True once after the page was hidden and is shown again: the time it was away is not game time.
bool TakePageResumed();
// The safe area the page reported, in CSS pixels from each edge (left, top, right, bottom).
void PageSafeAreaCss(double out[4]);
// True once after the page was resized or turned (or its safe area changed): its size is worth
// reading again.
bool TakePageResized();

}  // namespace engine::platform
