/*
 * Resolves each shared service in the same three steps: a passed instance replaces the entry, an
 * empty entry is filled by creating one, and the entry is returned. The config matters only when
 * something has to be created; an existing entry is returned even if it was built from another
 * config.
 */
#include "game/backend/Defaults.h"

#include "game/backend/GrpcServicesProvider.h"
#include "game/backend/StoredSettingsProfileProvider.h"
#include "game/backend/UserProfileService.h"

namespace rh::backend {

std::shared_ptr<IProfileProvider> Defaults::ResolveOrBindProfileProvider(std::shared_ptr<IProfileProvider> profileProvider) {
  if (profileProvider) ProfileProvider = std::move(profileProvider);
  if (!ProfileProvider) ProfileProvider = StoredSettingsProfileProvider::Create();
  return ProfileProvider;
}

std::shared_ptr<GrpcServicesProvider> Defaults::ResolveOrBindServicesProvider(const ClientConfig& config,
                                                                             std::shared_ptr<GrpcServicesProvider> servicesProvider) {
  if (servicesProvider) ServicesProvider = std::move(servicesProvider);
  if (!ServicesProvider) ServicesProvider = GrpcServicesProvider::Create(config);
  return ServicesProvider;
}

std::shared_ptr<UserProfileService> Defaults::ResolveOrBindUserProfileService(const ClientConfig& config,
                                                                             std::shared_ptr<UserProfileService> userProfileService) {
  if (userProfileService) UserProfile = std::move(userProfileService);
  if (!UserProfile) UserProfile = UserProfileService::Create(config);
  return UserProfile;
}

// Drops only the registry's shares; other holders keep their objects alive. If the last share of
// the services provider goes here, its destructor joins the connect threads and can block.
void Defaults::Reset() {
  UserProfile.reset();
  ServicesProvider.reset();
  ProfileProvider.reset();
}

}  // namespace rh::backend
