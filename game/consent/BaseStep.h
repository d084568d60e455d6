/*
 * Interface of a consent step: IsStepReadyToDo() answers at once, while DoStep() is a coroutine
 * taking settings, localization and context by reference, so these must outlive the routine.
 */
#pragma once
// One step of the consent flow.
#include <string>

#include "engine/core/routine.h"
#include "engine/core/saved_text.h"

namespace rh {
class UserConsentContext;
}

namespace rh::Orva {

struct UserConsentSettings;
struct UserConsentLocalization;

class BaseStep {
 public:
  virtual ~BaseStep() = default;
  virtual const char* TypeName() const = 0;
  virtual bool IsStepReadyToDo(UserConsentContext& context) = 0;
  virtual eng::Routine DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                              UserConsentContext& context) = 0;
};

}  // namespace rh::Orva
