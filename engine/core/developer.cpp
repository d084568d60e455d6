/*
 * Answers from a macro fixed when this source is compiled.
 */
#include "engine/core/developer.h"

namespace eng {

bool developer_build() {
#ifdef RAILHAUL_DEVELOPER
  return true;
#else
  return false;
#endif
}

}  // namespace eng
