/*
 * Gets the player an account and supplies the headers that identify it in later calls. Initialize
 * shares one attempt among its callers; Initialize_Internal connects the channel, accepts stored
 * credentials if both are there, and otherwise gathers device and social identities for
 * GetOrCreateProfile. The server's answer returns to the main thread, where handle_create_answer
 * checks and stores it in the profile provider, from which Metadata later reads the key.
 * Asynchronous steps hold the service weakly, so a pending one does not keep it alive. A change to
 * a reachable network starts Initialize again.
 */
#include "game/backend/UserProfileService.h"

#include <algorithm>

#include <random>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefs.h"
#include "engine/platform/device_info.h"
#include "engine/platform/protected_storage.h"
#include "game/backend/ClientConfigProvider.h"
#include "game/backend/Defaults.h"
#include "game/backend/GrpcServicesProvider.h"
#include "profile.grpc.pb.h"


namespace rh::backend {

namespace proto = Korvath::Meta::Protocol;

namespace {

constexpr const char* kDeviceIdEntry = "railhaul_device_id";

InitializationStatus error_status(BackendError e) {
  InitializationStatus s;
  s.IsError = true;
  s.Exception = std::move(e);
  return s;
}

// One CreateProfile call in flight. Owned by the completion posted to the game thread.
struct CreateCall {
  // gRPC uses all three objects until the call has finished, so they live together on the heap
  // instead of in GetOrCreateProfile's frame.
  grpc::ClientContext context;
  proto::DtoCreateProfileRequest request;
  proto::DtoCreateProfileResponse response;
};

}  // namespace

std::shared_ptr<UserProfileService> UserProfileService::Create(const ClientConfig& config,
                                                               std::shared_ptr<IProfileProvider> profileProvider,
                                                               std::shared_ptr<GrpcServicesProvider> servicesProvider,
                                                               std::vector<std::shared_ptr<ISocialPlatform>> platforms) {
  // The object must be owned by a shared_ptr before init runs, because weak_from_this gives an
  // empty pointer until then.
  auto s = std::make_shared<UserProfileService>();
  if (!Defaults::UserProfile) Defaults::UserProfile = s;
  s->init(config, std::move(profileProvider), std::move(servicesProvider), std::move(platforms));
  return s;
}

std::shared_ptr<UserProfileService> UserProfileService::Create(const ClientConfigProvider& configProvider,
                                                               std::shared_ptr<IProfileProvider> profileProvider,
                                                               std::shared_ptr<GrpcServicesProvider> servicesProvider,
                                                               std::vector<std::shared_ptr<ISocialPlatform>> platforms) {
  // A provider that yields no configuration leads to a default-constructed ClientConfig, not to a
  // failure here.
  return Create(configProvider.ToConfig(configProvider.release).value_or(ClientConfig{}), std::move(profileProvider),
                std::move(servicesProvider), std::move(platforms));
}

void UserProfileService::init(const ClientConfig& config, std::shared_ptr<IProfileProvider> profileProvider,
                              std::shared_ptr<GrpcServicesProvider> servicesProvider,
                              std::vector<std::shared_ptr<ISocialPlatform>> platforms) {
  profileProvider_ = Defaults::ResolveOrBindProfileProvider(std::move(profileProvider));
  grpcServicesProvider_ = Defaults::ResolveOrBindServicesProvider(config, std::move(servicesProvider));
  // Null entries are dropped here, which lets Initialize_Internal call each platform without a
  // check.
  for (auto& p : platforms)
    if (p) platforms_.push_back(std::move(p));
  // A strong pointer in the handler would keep the service alive as long as the connection, since
  // the handler is never destroyed.
  std::weak_ptr<UserProfileService> weak = weak_from_this();
  reachabilityConnection_ = NetworkReachabilityHandler::Instance().NetworkReachabilityStatusChanged.connect(
      [weak](NetworkReachability r) {
        if (auto self = weak.lock()) self->OnNetworkStatusChanged(r);
      });
}

std::string UserProfileService::UserProfileId() const { return profileProvider_ ? profileProvider_->Id() : std::string(); }

Async<InitializationStatus> UserProfileService::Initialize() {
  // The status reports success but leaves WasAccountCreated unset, even if an earlier call in this
  // run created the account.
  if (isInitialized_) {
    InitializationStatus s;
    s.IsSuccess = true;
    return Async<InitializationStatus>::Ready(s);
  }
  // Callers that arrive during an attempt get the same result object, so two of them can't create
  // two accounts.
  if (initializationCompletion_) return *initializationCompletion_;
  Async<InitializationStatus> completion;
  // Must be stored before Initialize_Internal starts: an attempt that finishes at once clears it
  // in the continuation, and storing it afterwards would leave a finished attempt in place.
  initializationCompletion_ = completion;
  std::weak_ptr<UserProfileService> weak = weak_from_this();
  Initialize_Internal().then([weak, completion](const InitializationStatus& status) {
    if (auto self = weak.lock()) {
      if (status.IsSuccess) self->isInitialized_ = true;
      // Cleared on failure as well, so a later call makes a new attempt. This happens before
      // complete, so a continuation that calls Initialize again doesn't get the old attempt back.
      self->initializationCompletion_.reset();
    }
    // Outside the check on self, so waiting callers get their answer even when the service is
    // gone.
    completion.complete(status);
  });
  return completion;
}

Async<InitializationStatus> UserProfileService::Initialize_Internal() {
  Async<InitializationStatus> result;
  if (!grpcServicesProvider_ || !profileProvider_) {
    result.complete(error_status({-1, "the account service has no connection set up"}));
    return result;
  }
  std::weak_ptr<UserProfileService> weak = weak_from_this();
  grpcServicesProvider_->ConnectChannel().then([weak, result](const ConnectResult& connect) {
    auto self = weak.lock();
    if (!self) return result.complete(error_status({-1, "the account service was closed"}));
    // ConnectResult holds a value only when connecting failed; that error goes to the caller
    // unchanged.
    if (connect) return result.complete(error_status(*connect));

    auto& profile = *self->profileProvider_;
    // Both parts are needed. With only one of them, the code goes on to request a profile. This
    // test precedes the reachability test, so an existing account isn't turned away for an offline
    // status.
    if (!profile.SecretKey().empty() && !profile.Id().empty()) {
      InitializationStatus s;
      s.IsSuccess = true;
      return result.complete(s);
    }
    if (NetworkReachabilityHandler::Instance().NetworkStatus() == NetworkReachability::NotReachable) {
      eng::log_error("{} No connection", LogTag);
      InitializationStatus s;
      s.IsError = true;
      // Set together with IsError, so callers can tell a missing network from other failures.
      s.IsConnectionError = true;
      return result.complete(s);
    }

    std::vector<proto::DtoIdentity> identities;
    proto::DtoIdentity device;
    device.set_platform_name(proto::DtoIdentity::DEVICE);
    // An injected source takes precedence; DefaultDeviceId is used only without one.
    device.set_uid(self->deviceIdSource_ ? self->deviceIdSource_() : DefaultDeviceId());
    if (device.uid().empty()) {
      eng::log_error("{} The device has no identifier; no account can be created", LogTag);
      InitializationStatus s;
      s.IsError = true;
      return result.complete(s);
    }
    // The device identity is required and goes first; social identities are optional additions.
    identities.push_back(device);
    for (auto& platform : self->platforms_) {
      std::string id;
      // A platform that can't give an id is skipped and doesn't fail the login.
      if (!platform->TryGetId(id)) continue;
      proto::DtoIdentity social;
      // The cast goes by number, so the enum behind GetPlatform must keep the same numbers as
      // DtoIdentity::Platform.
      social.set_platform_name(proto::DtoIdentity::Platform(int(platform->GetPlatform())));
      social.set_uid(id);
      identities.push_back(social);
    }

    // The identities are copied into the continuation because the failure log needs them after
    // this function has returned.
    self->GetOrCreateProfile(identities).then([result, identities](bool created) {
      InitializationStatus s;
      if (created) {
        s.IsSuccess = true;
        s.WasAccountCreated = true;
        return result.complete(s);
      }
      // Identities are listed by kind only: their ids identify the player and stay out of logs.
      std::string text = std::string(LogTag) + "Login attempt failed. Identities:\n";
      for (auto& identity : identities) {
        // A number the schema doesn't know has no descriptor and is logged as digits.
        const auto* value = proto::DtoIdentity::Platform_descriptor()->FindValueByNumber(identity.platform_name());
        std::string name = value ? value->name() : std::to_string(identity.platform_name());
        // Upper camel case of the schema name: DEVICE -> Device, GOOGLE_PLAY -> GooglePlay.
        std::string camel;
        bool up = true;
        for (char c : name) {
          if (c == '_') {
            up = true;
            continue;
          }
          camel += up ? char(std::toupper(c)) : char(std::tolower(c));
          up = false;
        }
        text += fmt::format("{} - {}\n", camel, "(id hidden)");
      }
      eng::log_error("{}", text);
      s.IsError = true;
      result.complete(s);
    });
  });
  return result;
}

Async<bool> UserProfileService::GetOrCreateProfile(std::vector<proto::DtoIdentity> identities) {
  Async<bool> result;
  // A raw pointer, because ownership passes through the gRPC callback to the posted lambda, whose
  // unique_ptr frees it on every return path.
  auto* call = new CreateCall();
  for (auto& identity : identities) *call->request.add_identities() = identity;
  auto& stub = grpcServicesProvider_->GetServiceClient<proto::ProfileCreateService>();
  std::weak_ptr<UserProfileService> weak = weak_from_this();
  // No headers, no deadline: the creation call carries nothing that identifies an account.
  stub.async()->CreateProfile(&call->context, &call->request, &call->response,
                              [call, result, weak](grpc::Status status) {
                                // The callback runs on a gRPC thread; posting moves the profile
                                // provider and the result's continuations to the main thread. The
                                // status is copied along because the callback's parameter ends
                                // with the callback.
                                eng::main_thread().post([call, result, weak, status] {
                                  std::unique_ptr<CreateCall> own(call);
                                  auto self = weak.lock();
                                  // With the service gone, the answer is dropped and nothing is
                                  // stored, even if the server did create the profile.
                                  if (!self) return result.complete(false);
                                  if (!status.ok()) {
                                    BackendError e{int(status.error_code()), status.error_message()};
                                    if (self->logRpcExceptionsAsErrors_)
                                      eng::log_error("{} CreateProfile failed: {}", LogTag, e.describe());
                                    else
                                      eng::log_error("{} Exception: RpcException: {}", LogTag, e.describe());
                                    return result.complete(false);
                                  }
                                  result.complete(self->handle_create_answer(own->response));
                                });
                              });
  return result;
}

bool UserProfileService::handle_create_answer(const proto::DtoCreateProfileResponse& answer) {
  // The whole answer is checked before anything is stored.
  const char* problem = nullptr;
  // The order matters: the id is looked at only once a profile is known to be present, and the
  // last test only judges ids that aren't empty.
  if (!answer.has_profile()) problem = "no profile";
  else if (answer.secret_key().empty()) problem = "an empty secret key";
  else if (answer.profile().id().empty()) problem = "an empty profile id";
  else if (!IsStorableProfileId(answer.profile().id())) problem = "a profile id that is too long or not printable";
  if (problem) {
    eng::log_error("{} Exception: the account answer holds {}", LogTag, problem);
    return false;
  }
  // The key is stored before the id. If this write fails, the id is left untouched, so a new id is
  // not paired with an old or missing key.
  if (!profileProvider_->SetSecretKey(answer.secret_key())) {
    eng::log_error("{} Exception: the secret key could not be stored", LogTag);
    return false;
  }
  if (!profileProvider_->SetId(answer.profile().id())) {
    eng::log_error("{} Exception: the profile id could not be written to disk", LogTag);
    return false;
  }
  eng::log_info("{} Profile created.", LogTag);
  return true;
}

UserProfileService::Headers UserProfileService::Metadata() {
  // Only the full set with the secret is cached. The version-only answers below are built anew
  // each time, so a key stored later, or a channel that becomes acceptable, is picked up by the
  // next call.
  if (hasMetaData_) return metaData_;
  const std::string version = eng::device::application_version();
  const std::string key = profileProvider_ ? profileProvider_->SecretKey() : std::string();
  if (key.empty()) return {{"rpc-client-ver", version}};
  if (!grpcServicesProvider_ || !grpcServicesProvider_->SecretHeaderAllowed()) {
    // The flag limits the warning to one per service object, as this path can run for each
    // request.
    if (!warnedPlainSecret_)
      eng::log_warning("{} The secret header is sent only over TLS or to this machine; it is left out", LogTag);
    warnedPlainSecret_ = true;
    return {{"rpc-client-ver", version}};
  }
  metaData_ = {{"rpc-secret-id", key}, {"rpc-client-ver", version}};
  hasMetaData_ = true;
  return metaData_;
}

void UserProfileService::ApplyMetadata(grpc::ClientContext& context) {
  // Has to run before the call using this context starts, since gRPC sends the metadata at the
  // start.
  for (auto& [name, value] : Metadata()) context.AddMetadata(name, value);
}

std::string UserProfileService::NewUuid() {
  std::random_device rd;
  std::uniform_int_distribution<int> nibble(0, 15);
  static constexpr char hex[] = "0123456789abcdef";
  std::string s;
  // Each pass yields one of 32 hex digits, with a dash before digits 8, 12, 16 and 20, giving the
  // 8-4-4-4-12 form of 36 characters.
  for (int i = 0; i < 32; ++i) {
    int v = nibble(rd);
    if (i == 12) v = 4;                  // version 4
    // Keeps two random bits under the fixed top bits: 13 & 3 is 1, and 8 | 1 gives 9, so this
    // digit is 8, 9, a or b.
    if (i == 16) v = 8 | (v & 3);        // variant 10xx
    if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
    s += hex[v];
  }
  return s;
}

bool UserProfileService::IsStorableProfileId(std::string_view id) {
  if (id.empty() || id.size() > kMaxProfileIdLength) return false;
  // Accepts 0x21 to 0x7e, so spaces are refused too. Bytes from 0x80 up fail whether char is
  // signed (below the range) or unsigned (above it).
  return std::all_of(id.begin(), id.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

std::string UserProfileService::Printable(std::string_view text, size_t max_bytes) {
  std::string out;
  for (unsigned char c : text) {
    // The limit is tested before each input byte, so the output can pass it by the rest of a
    // four-character escape and the dots: with a limit of 4, "abc", a newline and more text give
    // "abc\x0a...", ten characters.
    if (out.size() >= max_bytes) {
      out += "...";
      break;
    }
    // The backslash is escaped as well, so a literal "\x0a" in the text can't be mistaken for an
    // escaped newline.
    if (c < 0x20 || c >= 0x7f || c == '\\') out += fmt::format("\\x{:02x}", c);
    else out += char(c);
  }
  return out;
}

std::string UserProfileService::DefaultDeviceId() {
  auto& store = eng::protected_storage();
  // An empty entry counts as missing and is replaced by a new identifier.
  if (auto id = store.read(kDeviceIdEntry); id && !id->empty()) return *id;
  std::string id = NewUuid();
  if (!store.write(kDeviceIdEntry, id))
    eng::log_warning("{} The device identifier could not be kept; this run uses a new one", LogTag);
  return id;
}

void UserProfileService::PickEditorDeviceId(std::string& deviceId) {
  // With both options on, this random id lasts only if the settings hold none yet; otherwise the
  // saved one overwrites it below.
  if (randomizeEditorDeviceId_) deviceId = NewUuid();
  if (!keepEditorDeviceIdInPrefs_) return;
  const std::string key(UserProfileServiceEditorID);
  if (eng::prefs().has(key)) deviceId = eng::prefs().get_string(key, deviceId);
  else eng::prefs().set_string(key, deviceId);
}

void UserProfileService::OnNetworkStatusChanged(NetworkReachability reachability) {
  if (reachability == NetworkReachability::NotReachable) return;
  // The returned result is dropped. Repeated changes cost little, because Initialize returns at
  // once when it is done or already under way.
  Initialize();
}

// Stops later network changes from starting a login; an attempt already in flight is not
// cancelled.
void UserProfileService::OnQuitting() { reachabilityConnection_.disconnect(); }

}  // namespace rh::backend
