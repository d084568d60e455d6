#pragma once
// The developer build: CMake option RAILHAUL_DEVELOPER (off by default). Builders add the
// developer-only buttons and tools only when it is on.

namespace eng {

bool developer_build();

}  // namespace eng
