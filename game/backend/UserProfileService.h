#pragma once
// The account client of the profile backend. Initialize() makes sure the device has an account:
// it connects the channel, and when no account is stored creates one with the device's
// identity (ProfileCreateService.CreateProfile, sent without call headers), keeping the secret
// key and profile id through the profile provider. Metadata() then gives the call headers for
// the user's own calls. Every failure comes back as an InitializationStatus; results resume on
// the game thread (eng::main_thread()).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "game/backend/Async.h"
#include "game/backend/ClientConfig.h"
#include "game/backend/IProfileProvider.h"
#include "game/backend/ISocialPlatform.h"
#include "game/backend/InitializationStatus.h"
#include "game/backend/NetworkReachabilityHandler.h"
#include "profile.pb.h"

namespace grpc {
class ClientContext;
}

namespace rh::backend {

class ClientConfigProvider;
class GrpcServicesProvider;

class UserProfileService : public std::enable_shared_from_this<UserProfileService> {
 public:
  static constexpr std::string_view LogTag = "[UserProfileService]";
  static constexpr std::string_view UserProfileServiceEditorID = "user_profile_service_editor_id";

  using Headers = std::vector<std::pair<std::string, std::string>>;
  using DeviceIdSource = std::function<std::string()>;

  // Each registers the new service in Defaults when no service is registered yet, and resolves
  // the profile and services providers through Defaults.
  static std::shared_ptr<UserProfileService> Create(const ClientConfig& config,
                                                    std::shared_ptr<IProfileProvider> profileProvider = nullptr,
                                                    std::shared_ptr<GrpcServicesProvider> servicesProvider = nullptr,
                                                    std::vector<std::shared_ptr<ISocialPlatform>> platforms = {});
  static std::shared_ptr<UserProfileService> Create(const ClientConfigProvider& configProvider,
                                                    std::shared_ptr<IProfileProvider> profileProvider = nullptr,
                                                    std::shared_ptr<GrpcServicesProvider> servicesProvider = nullptr,
                                                    std::vector<std::shared_ptr<ISocialPlatform>> platforms = {});

  // Concurrent callers share one run; once a run succeeded every later call returns
  // {IsSuccess} at once.
  Async<InitializationStatus> Initialize();
  bool IsInitialized() const { return isInitialized_; }
  std::string UserProfileId() const;

  // "rpc-secret-id" (the stored key) then "rpc-client-ver" (the game's version); before an
  // account exists only "rpc-client-ver". The list with the key is kept for the service's life.
  // The key is left out on a plain-text channel to anything but this machine.
  Headers Metadata();
  // Adds Metadata() to a call.
  void ApplyMetadata(grpc::ClientContext& context);

  bool LogRpcExceptionsAsErrors() const { return logRpcExceptionsAsErrors_; }
  void SetLogRpcExceptionsAsErrors(bool v) { logRpcExceptionsAsErrors_ = v; }
  bool KeepEditorDeviceIdInPrefs() const { return keepEditorDeviceIdInPrefs_; }
  void SetKeepEditorDeviceIdInPrefs(bool v) { keepEditorDeviceIdInPrefs_ = v; }
  bool RandomizeEditorDeviceId() const { return randomizeEditorDeviceId_; }
  void SetRandomizeEditorDeviceId(bool v) { randomizeEditorDeviceId_ = v; }

  // Where the device's unique identifier comes from (default: DefaultDeviceId).
  void SetDeviceIdSource(DeviceIdSource source) { deviceIdSource_ = std::move(source); }
  // A random identifier made once per installation and kept in the protected storage.
  // A profile id the server sent is stored only when it is at most kMaxProfileIdLength bytes of
  // printable ASCII (what it is shown and sent back as).
  static constexpr size_t kMaxProfileIdLength = 128;
  static bool IsStorableProfileId(std::string_view id);
  // Text from outside for a terminal or a log: control characters and bytes past ASCII as
  // \xNN, cut after `max_bytes` with "...".
  static std::string Printable(std::string_view text, size_t max_bytes = kMaxProfileIdLength);

  static std::string DefaultDeviceId();
  static std::string NewUuid();

  // Internal steps, public for tests and tools.
  Async<InitializationStatus> Initialize_Internal();
  Async<bool> GetOrCreateProfile(std::vector<Korvath::Meta::Protocol::DtoIdentity> identities);
  void PickEditorDeviceId(std::string& deviceId);
  void OnNetworkStatusChanged(NetworkReachability reachability);
  void OnQuitting();

  const std::shared_ptr<GrpcServicesProvider>& ServicesProvider() const { return grpcServicesProvider_; }
  const std::shared_ptr<IProfileProvider>& ProfileProvider() const { return profileProvider_; }

  UserProfileService() = default;

 private:
  void init(const ClientConfig& config, std::shared_ptr<IProfileProvider> profileProvider,
            std::shared_ptr<GrpcServicesProvider> servicesProvider, std::vector<std::shared_ptr<ISocialPlatform>> platforms);
  bool handle_create_answer(const Korvath::Meta::Protocol::DtoCreateProfileResponse& answer);

  bool logRpcExceptionsAsErrors_ = true;
  bool keepEditorDeviceIdInPrefs_ = true;
  bool randomizeEditorDeviceId_ = true;
  Headers metaData_;
  bool hasMetaData_ = false;
  bool isInitialized_ = false;
  std::optional<Async<InitializationStatus>> initializationCompletion_;
  std::shared_ptr<IProfileProvider> profileProvider_;
  std::shared_ptr<GrpcServicesProvider> grpcServicesProvider_;
  std::vector<std::shared_ptr<ISocialPlatform>> platforms_;
  DeviceIdSource deviceIdSource_;
  eng::ScopedConnection reachabilityConnection_;
  bool warnedPlainSecret_ = false;
};

}  // namespace rh::backend
