#pragma once
// The four wheel corners of a car; keys the car's wheel meshes and the pit crew's targets.

namespace Racing::Car {

enum class TyreLoc {
    FrontLeft = 0,
    FrontRight = 1,
    RearLeft = 2,
    RearRight = 3,
};

inline constexpr int kTyreLocCount = 4;

// The member's name, as messages show it.
inline const char* ToString(TyreLoc loc) {
    switch (loc) {
        case TyreLoc::FrontLeft: return "FrontLeft";
        case TyreLoc::FrontRight: return "FrontRight";
        case TyreLoc::RearLeft: return "RearLeft";
        case TyreLoc::RearRight: return "RearRight";
    }
    return "?";
}

}  // namespace Racing::Car
