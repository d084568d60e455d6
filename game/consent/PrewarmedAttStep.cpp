/*
 * Sets the same answered mark as AttStep and finishes at once, asking nothing.
 */
#include "game/consent/PrewarmedAttStep.h"

#include "game/consent/UserConsentContext.h"

namespace rh::Orva {

eng::Routine PrewarmedAttStep::DoStep(UserConsentSettings&, UserConsentLocalization&, UserConsentContext& context) {
  context.SetAttAnswered();
  co_return;
}

}  // namespace rh::Orva
