#pragma once
// FloatMode: how the game's thread treats subnormal floats (magnitudes below about 1e-38).
//
// Nothing the game computes means anything at that size, but on x86 cores every operation that makes
// or reads a subnormal takes a slow path, a hundred times a normal one. Cars that drive on a level
// track keep their pitch and roll a few rounding errors away from zero, and products of those reach
// the subnormal range all the time: a frame of racing cars ran a third slower for it. So a frame runs
// with subnormals flushed to zero, results and inputs alike, as game engines commonly do:
//
//   engine::FlushSubnormals flush;  // until the end of the scope
//
// The mode belongs to the thread and is put back as it was when the scope ends. Where the target
// offers no such mode (WebAssembly), the scope does nothing and subnormals are computed exactly; the
// results differ only in values far below anything the game can show.
#include <cstdint>

namespace engine {

class FlushSubnormals {
public:
    FlushSubnormals();
    ~FlushSubnormals();
    FlushSubnormals(const FlushSubnormals&) = delete;
    FlushSubnormals& operator=(const FlushSubnormals&) = delete;

    // Whether this target can flush at all.
    static bool Supported();

private:
    [[maybe_unused]] uint32_t saved_ = 0;  // not used where nothing can be flushed
};

}  // namespace engine
