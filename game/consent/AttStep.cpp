/*
 * Marks the tracking-permission question as answered in the context and finishes without
 * suspending.
 */
#include "game/consent/AttStep.h"

#include "game/consent/UserConsentContext.h"

namespace rh::Orva {

eng::Routine AttStep::DoStep(UserConsentSettings&, UserConsentLocalization&, UserConsentContext& context) {
  context.SetAttAnswered();
  co_return;
}

}  // namespace rh::Orva
