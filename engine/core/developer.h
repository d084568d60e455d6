#pragma once
// The developer build (CMake option RAILHAUL_DEVELOPER, off by default): test fixtures and
// developer-only scenes and panels are offered only when this answers true.
namespace eng {
bool developer_build();
}
