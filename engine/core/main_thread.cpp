/*
 * Owns the one shared queue, built on the first call.
 */
#include "engine/core/main_thread.h"

namespace eng {

MainThreadQueue& main_thread() {
  static MainThreadQueue queue;
  return queue;
}

}  // namespace eng
