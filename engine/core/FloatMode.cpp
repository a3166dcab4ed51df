/*
 * Sets the thread's flush bits for the life of a scope; on targets without SSE it does nothing.
 */
#include "engine/core/FloatMode.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {
#if defined(__SSE__)
// MXCSR's flush-to-zero (results) and denormals-are-zero (inputs) bits.
constexpr uint32_t kFlushBits = 0x8040u;
#endif
}  // namespace

bool FlushSubnormals::Supported() {
#if defined(__SSE__)
    return true;
#else
    return false;
#endif
}

FlushSubnormals::FlushSubnormals() {
#if defined(__SSE__)
    saved_ = _mm_getcsr();
    if ((saved_ & kFlushBits) != kFlushBits) _mm_setcsr(saved_ | kFlushBits);
#endif
}

FlushSubnormals::~FlushSubnormals() {
#if defined(__SSE__)
    // Bits already set on entry mean the constructor wrote nothing, so a nested scope leaves the
    // outer one's mode alone.
    if ((saved_ & kFlushBits) != kFlushBits) _mm_setcsr(saved_);
#endif
}

}  // namespace engine
