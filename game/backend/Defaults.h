#pragma once
// The client's registry: the profile provider, the services provider and the account service
// find each other here. The first piece of each kind that is made registers itself; a resolve
// call with a piece passed in replaces the entry. Used from the game thread only.
#include <memory>

#include "game/backend/ClientConfig.h"
#include "game/backend/IProfileProvider.h"

namespace rh::backend {

class GrpcServicesProvider;
class UserProfileService;

class Defaults {
 public:
  static inline std::shared_ptr<IProfileProvider> ProfileProvider;
  static inline std::shared_ptr<GrpcServicesProvider> ServicesProvider;
  static inline std::shared_ptr<UserProfileService> UserProfile;

  static std::shared_ptr<IProfileProvider> ResolveOrBindProfileProvider(std::shared_ptr<IProfileProvider> profileProvider = nullptr);
  static std::shared_ptr<GrpcServicesProvider> ResolveOrBindServicesProvider(const ClientConfig& config,
                                                                             std::shared_ptr<GrpcServicesProvider> servicesProvider = nullptr);
  static std::shared_ptr<UserProfileService> ResolveOrBindUserProfileService(const ClientConfig& config,
                                                                             std::shared_ptr<UserProfileService> userProfileService = nullptr);

  // Empties all three entries (tests, and the command line before it exits).
  static void Reset();
};

}  // namespace rh::backend
