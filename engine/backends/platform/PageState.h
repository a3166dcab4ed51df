#pragma once
// Values the web page can read back (window.Module.undercutState[key]): frames drawn, taps handled,
// what a browser test or the page's own script wants to know. Natively nothing is published.

namespace engine::platform {

void PublishToPage(const char* key, double value);

}  // namespace engine::platform
