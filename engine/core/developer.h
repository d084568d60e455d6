#pragma once
// The developer build (CMake option RAILHAUL_DEVELOPER, off by default): debug scenes, cheats
// and debug buttons exist only there. Code asks this one function rather than testing the macro,
// so both variants compile the same code paths.
namespace eng {

bool developer_build();

}  // namespace eng
