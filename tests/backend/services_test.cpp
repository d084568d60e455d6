// Channel, service clients, call paths of every method, and network reachability.
#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "TestEnv.h"
#include "game/backend/GrpcServicesProvider.h"
#include "identity.grpc.pb.h"
#include "kiv/kiv_identity.grpc.pb.h"
#include "kiv/kiv_profile.grpc.pb.h"
#include "profile.grpc.pb.h"

using namespace rh::backend;
using rh::backend::testing::BackendTest;
using rh::backend::testing::pump;
namespace proto = Korvath::Meta::Protocol;
namespace kiv = Korvath::Meta::Protocol::Kiv;

namespace {

// Answers every call, whatever its path, with an empty message, and records the paths.
class PathRecorder final : public grpc::CallbackGenericService {
 public:
  // Runs on gRPC's own threads, once per incoming call, which is why the list of paths is guarded.
  grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext* ctx) override {
    {
      // The inner block releases the lock before the reactor is created and starts its first read.
      std::lock_guard lock(mutex);
      paths.push_back(ctx->method());
    }
    return new Reactor();
  }
  // Public because the test takes the same lock when it reads the paths.
  std::mutex mutex;
  std::vector<std::string> paths;

 private:
  // Handles one call and owns itself: the constructor starts the read, the finished read triggers
  // the answer, and OnDone deletes the object.
  class Reactor : public grpc::ServerGenericBidiReactor {
   public:
    Reactor() {
      grpc::Slice empty("", 0);
      response_ = grpc::ByteBuffer(&empty, 1);  // an empty message is a zero-length payload
      StartRead(&request_);
    }
    // A false ok means that no request message arrived, and the call still has to be finished.
    // Otherwise the answer and the status go out together, since a unary call has exactly one
    // reply.
    void OnReadDone(bool ok) override {
      if (!ok) return Finish(grpc::Status::OK);
      StartWriteAndFinish(&response_, grpc::WriteOptions(), grpc::Status::OK);
    }
    // OnDone is the last callback for a call, so nothing can touch the object afterwards.
    void OnDone() override { delete this; }

   private:
    // Members and not locals, because gRPC reads and writes these buffers after the methods that
    // started the operations have returned.
    grpc::ByteBuffer request_, response_;
  };
};

}  // namespace

TEST(GrpcServices, LoopbackTargets) {
  struct Case {
    const char* url;
    bool loopback;
  } cases[] = {{"127.0.0.1:50051", true},     {"127.8.9.10:1", true},        {"localhost:443", false},
               {"[::1]:50051", true},         {"ipv4:127.0.0.1:5", true},    {"dns:///localhost:5", false},
               {"unix:/tmp/backend.sock", true}, {"10.0.0.1:50051", false},  {"backend.example.com:443", false},
               {"128.0.0.1:1", false},        {"[::2]:1", false},            {"localhost.example.com:1", false},
               {"", false}};
  for (auto& c : cases) EXPECT_EQ(GrpcServicesProvider::IsLoopbackTarget(c.url), c.loopback) << c.url;

  // The secret header needs either a loopback target or TLS. The middle case has neither: a remote
  // host in plain text.
  EXPECT_TRUE(GrpcServicesProvider::SecretHeaderAllowedFor({"127.0.0.1:1", false, "", "", ""}));
  EXPECT_FALSE(GrpcServicesProvider::SecretHeaderAllowedFor({"backend.example.com:80", false, "", "", ""}));
  EXPECT_TRUE(GrpcServicesProvider::SecretHeaderAllowedFor({"backend.example.com:443", true, "", "", ""}));
}

TEST_F(BackendTest, ChannelsAndServiceClients) {
  // The comparison includes the order of the options. The last one limits a received message to 1
  // << 20 = 1048576 bytes.
  EXPECT_EQ(GrpcServicesProvider::ChannelOptions(),
            (std::vector<std::pair<std::string, int>>{{"grpc.keepalive_time_ms", 30000},
                                                      {"grpc.keepalive_timeout_ms", 10000},
                                                      {"grpc.keepalive_permit_without_calls", 1},
                                                      {"grpc.http2.max_pings_without_data", 0},
                                                      {"grpc.max_receive_message_length", 1 << 20}}));
  // Creating channels connects nothing; each kind of credentials gives a channel.
  EXPECT_TRUE(GrpcServicesProvider::CreateChannel({"127.0.0.1:1", false, "ignored", "ignored", "ignored"}));
  // TLS without any certificate text still gives a channel.
  EXPECT_TRUE(GrpcServicesProvider::CreateChannel({"127.0.0.1:1", true, "", "", ""}));
  // An empty url gives no channel, so callers have to expect a null pointer.
  EXPECT_FALSE(GrpcServicesProvider::CreateChannel({"", false, "", "", ""}));

  auto provider = GrpcServicesProvider::Create(ClientConfig{"127.0.0.1:1", false, "", "", ""});
  EXPECT_EQ(Defaults::ServicesProvider, provider);
  // Clients are created once per service type and then reused, so references to the same service
  // have the same address.
  auto& a = provider->GetServiceClient<proto::ProfileCreateService>();
  auto& b = provider->GetServiceClient<proto::ProfileCreateService>();
  auto& c = provider->GetServiceClient<proto::ProfileService>();
  EXPECT_EQ(&a, &b);
  // The two clients have unrelated types, so their addresses can only be compared as void
  // pointers.
  EXPECT_NE(static_cast<void*>(&a), static_cast<void*>(&c));

  auto none = GrpcServicesProvider::Create(ClientConfig{});
  // The optional inside the result holds a value when connecting failed. With no endpoint there is
  // nothing to wait for, so the result is ready without draining the queue.
  auto result = none->ConnectChannel();
  ASSERT_TRUE(result.ready()) << "no endpoint fails at once";
  EXPECT_TRUE(result.value().has_value());
}

TEST(ServiceStubs, EveryMethodIsReachedAtItsPath) {
  PathRecorder recorder;
  grpc::ServerBuilder builder;
  // Port 0 lets the system choose a free port, so parallel test runs do not collide. BuildAndStart
  // stores the chosen number here, and the channel must be created after it.
  int port = 0;
  builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
  // The generic service takes calls for methods that have no handler of their own. As nothing else
  // is registered, each call ends up in the recorder.
  builder.RegisterCallbackGenericService(&recorder);
  auto server = builder.BuildAndStart();
  ASSERT_TRUE(server);
  auto channel = grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials());

  auto identity = proto::IdentityService::NewStub(channel);
  auto create = proto::ProfileCreateService::NewStub(channel);
  auto profile = proto::ProfileService::NewStub(channel);
  auto kivIdentity = kiv::KivIdentityService::NewStub(channel);
  auto kivCreate = kiv::KivProfileCreateService::NewStub(channel);
  auto kivProfile = kiv::KivProfileService::NewStub(channel);

// Each lambda makes its own context, because a ClientContext serves a single call. The deadline
// turns a call that is never answered into a failure after ten seconds instead of a hang.
#define CALL(stub, method, Req, Resp)                                       \
  [&] {                                                                     \
    grpc::ClientContext ctx;                                                \
    ctx.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10)); \
    Req req;                                                                \
    Resp resp;                                                              \
    return stub->method(&ctx, req, &resp);                                  \
  }
  // The order matters: it has to match the expected list below, which follows the order of
  // declaration in the schema files.
  std::vector<std::function<grpc::Status()>> calls = {
      CALL(identity, LinkIdentity, proto::DtoLinkIdentity::Request, proto::DtoLinkIdentity::Response),
      CALL(identity, ShowProfile, proto::DtoShowProfile::Request, proto::DtoShowProfile::Response),
      CALL(identity, GetIdentities, proto::DtoGetIdentities::Request, proto::DtoGetIdentities::Response),
      CALL(identity, AttachIdentity, proto::DtoIdentityRequest, proto::DtoAttachIdentity::Response),
      CALL(identity, CreateSecret, proto::DtoIdentityRequest, proto::DtoCreateSecret::Response),
      CALL(identity, GetProfileByIdentity, proto::DtoIdentityRequest, proto::DtoGetProfileByIdentity::Response),
      CALL(identity, UpdateAnalyticsId, proto::DtoUpdateAnalyticsId::Request, proto::DtoUpdateAnalyticsId::Response),
      CALL(create, CreateProfile, proto::DtoCreateProfileRequest, proto::DtoCreateProfileResponse),
      CALL(create, InitProfile, proto::DtoInitProfileRequest, proto::DtoCreateProfileResponse),
      CALL(profile, GetProfile, proto::DtoGetProfileRequest, proto::DtoGetProfileResponse),
      CALL(profile, ChangeNickname, proto::DtoChangeNicknameRequest, proto::DtoChangeNicknameResponse),
      CALL(profile, CheckNickname, proto::DtoCheckNickNameRequest, proto::DtoCheckNicknameResponse),
      CALL(profile, ChangeDisplayName, proto::DtoChangeDisplayNameRequest, proto::DtoChangeDisplayNameResponse),
      CALL(profile, GetAttributes, proto::DtoAttributesRequest, proto::DtoAttributesResponse),
      CALL(profile, SetAttributes, proto::DtoSetAttributesRequest, proto::DtoSetAttributesResponse),
      CALL(profile, DeleteAccount, proto::DtoDeleteAccountRequest, proto::DtoDeleteAccountResponse),
      CALL(profile, GetProperties, proto::DtoGetProperties::Request, proto::DtoGetProperties::Response),
      CALL(kivIdentity, ShowProfile, kiv::DtoShowProfile::Request, kiv::DtoShowProfile::Response),
      CALL(kivCreate, CreateProfile, proto::DtoCreateProfileRequest, kiv::DtoCreateProfileResponse),
      CALL(kivProfile, GetProfileData, kiv::DtoGetProfileData::Request, kiv::DtoGetProfileData::Response),
      CALL(kivProfile, SetSave, kiv::DtoSetSave::Request, kiv::DtoSetSave::Response),
      CALL(kivProfile, GetSave, kiv::DtoGetSave::Request, kiv::DtoGetSave::Response),
  };
#undef CALL
  // The calls block and run one after another, so the recorder sees them in the order of the list.
  // An OK status also means that the zero-length reply was accepted as the method's response type.
  for (auto& call : calls) {
    grpc::Status s = call();
    EXPECT_TRUE(s.ok()) << s.error_message();
  }
  // Stopped before the paths are compared, so no handler is still adding to them.
  server->Shutdown();
  const std::vector<std::string> expected = {
      "/Korvath.Meta.Protocol.IdentityService/LinkIdentity",
      "/Korvath.Meta.Protocol.IdentityService/ShowProfile",
      "/Korvath.Meta.Protocol.IdentityService/GetIdentities",
      "/Korvath.Meta.Protocol.IdentityService/AttachIdentity",
      "/Korvath.Meta.Protocol.IdentityService/CreateSecret",
      "/Korvath.Meta.Protocol.IdentityService/GetProfileByIdentity",
      "/Korvath.Meta.Protocol.IdentityService/UpdateAnalyticsId",
      "/Korvath.Meta.Protocol.ProfileCreateService/CreateProfile",
      "/Korvath.Meta.Protocol.ProfileCreateService/InitProfile",
      "/Korvath.Meta.Protocol.ProfileService/GetProfile",
      "/Korvath.Meta.Protocol.ProfileService/ChangeNickname",
      "/Korvath.Meta.Protocol.ProfileService/CheckNickname",
      "/Korvath.Meta.Protocol.ProfileService/ChangeDisplayName",
      "/Korvath.Meta.Protocol.ProfileService/GetAttributes",
      "/Korvath.Meta.Protocol.ProfileService/SetAttributes",
      "/Korvath.Meta.Protocol.ProfileService/DeleteAccount",
      "/Korvath.Meta.Protocol.ProfileService/GetProperties",
      "/Korvath.Meta.Protocol.Kiv.KivIdentityService/ShowProfile",
      "/Korvath.Meta.Protocol.Kiv.KivProfileCreateService/CreateProfile",
      "/Korvath.Meta.Protocol.Kiv.KivProfileService/GetProfileData",
      "/Korvath.Meta.Protocol.Kiv.KivProfileService/SetSave",
      "/Korvath.Meta.Protocol.Kiv.KivProfileService/GetSave",
  };
  std::lock_guard lock(recorder.mutex);
  EXPECT_EQ(recorder.paths, expected);

  // The same paths follow from the descriptors: "/" + full service name + "/" + method name.
  std::vector<std::string> fromDescriptors;
  // Walks the files, their services and their methods in declaration order. A method added to one
  // of these files but not to the calls above makes the lists differ.
  for (const auto* file : {proto::DtoIdentityRequest::descriptor()->file(), proto::DtoBaseProfile::descriptor()->file(),
                           kiv::DtoShowProfile::descriptor()->file(), kiv::DtoGetSave::descriptor()->file()})
    for (int s = 0; s < file->service_count(); ++s)
      for (int m = 0; m < file->service(s)->method_count(); ++m)
        fromDescriptors.push_back("/" + file->service(s)->full_name() + "/" + file->service(s)->method(m)->name());
  EXPECT_EQ(fromDescriptors, expected);
}

TEST(ServiceStubs, UnimplementedHandlersAnswerStatus12) {
  // Declared before the server, so it is destroyed after it; the server keeps a pointer to the
  // service and does not own it.
  proto::ProfileService::Service base;  // nothing overridden
  grpc::ServerBuilder builder;
  int port = 0;
  builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
  builder.RegisterService(&base);
  auto server = builder.BuildAndStart();
  ASSERT_TRUE(server);
  auto stub = proto::ProfileService::NewStub(
      grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials()));
  grpc::ClientContext ctx;
  ctx.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
  proto::DtoCheckNickNameRequest req;
  proto::DtoCheckNicknameResponse resp;
  grpc::Status s = stub->CheckNickname(&ctx, req, &resp);
  // Code 12 is UNIMPLEMENTED and comes from the generated base class. A missed deadline would give
  // 4, so this also shows that the server answered.
  EXPECT_EQ(int(s.error_code()), 12);
  EXPECT_EQ(s.error_message(), "");
  server->Shutdown();
}

TEST_F(BackendTest, ReachabilityKeepsPollingOnTheGameClock) {
  auto& net = NetworkReachabilityHandler::Instance();
  std::vector<NetworkReachability> seen;
  // The handler writes to seen by reference. The connection is declared after the vector and is
  // therefore destroyed before it.
  eng::ScopedConnection c = net.NetworkReachabilityStatusChanged.connect([&](NetworkReachability r) { seen.push_back(r); });
  clock_ = 100.0;
  // The handler measures time with this function only, so the test decides how much of it passes.
  net.SetGameClock([this] { return clock_; });  // restarts the wait from now

  reachability_ = NetworkReachability::NotReachable;
  eng::main_thread().drain();
  // Half a second is too little. With the 0.6 added below, 1.1 seconds have passed since the wait
  // began and the first reading is due.
  clock_ += 0.5;
  eng::main_thread().drain();
  EXPECT_TRUE(seen.empty()) << "no reading before a second of game time has passed";
  clock_ += 0.6;
  eng::main_thread().drain();
  ASSERT_EQ(seen.size(), 1u) << "it polls although the network was reachable at the start";
  EXPECT_EQ(seen[0], NetworkReachability::NotReachable);

  // Draining runs the poll again, but the clock has not moved, so the number of frames has no
  // influence on the readings.
  for (int i = 0; i < 5; ++i) eng::main_thread().drain();
  EXPECT_EQ(seen.size(), 1u) << "a stopped game clock (time scale 0) means no readings";

  reachability_ = NetworkReachability::ReachableViaCarrierDataNetwork;
  clock_ += 1.0;
  eng::main_thread().drain();
  ASSERT_EQ(seen.size(), 2u) << "and it keeps polling after the network came back";
  EXPECT_EQ(seen[1], NetworkReachability::ReachableViaCarrierDataNetwork);

  // The value equals the last reading, and the signal is raised only on a change.
  net.SetNetworkStatus(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(seen.size(), 2u) << "writing the same value raises nothing";
}

TEST_F(BackendTest, WaitForNetworkCompletesWhenReachable) {
  auto& net = NetworkReachabilityHandler::Instance();
  net.SetNetworkStatus(NetworkReachability::NotReachable);
  // Without a cancel flag, only the network coming back can complete this wait.
  auto wait = NetworkReachabilityHandler::WaitForNetwork();
  eng::main_thread().drain();
  EXPECT_FALSE(wait.ready());
  net.SetNetworkStatus(NetworkReachability::ReachableViaLocalAreaNetwork);
  // The waiting side runs from the game thread's queue, so the result is checked after a drain.
  eng::main_thread().drain();
  ASSERT_TRUE(wait.ready());
  EXPECT_TRUE(wait.value());

  // Back to unreachable, otherwise the second wait could complete with true before it is
  // cancelled.
  net.SetNetworkStatus(NetworkReachability::NotReachable);
  auto cancel = std::make_shared<bool>(false);
  // The flag is shared, so setting it after the call still reaches the wait, which looks at it on
  // the next drain. Cancelling completes the result with false, so nobody is left waiting.
  auto cancelled = NetworkReachabilityHandler::WaitForNetwork(cancel);
  *cancel = true;
  eng::main_thread().drain();
  ASSERT_TRUE(cancelled.ready());
  EXPECT_FALSE(cancelled.value());
}

namespace {
// The smallest coroutine type: starts at once, nothing to return.
struct Fire {
  struct promise_type {
    Fire get_return_object() { return {}; }
    // The body runs at once, inside the call, up to the first await that is not ready.
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Not suspending at the end lets the coroutine frame free itself. Fire keeps no handle, so
    // nobody else could destroy it.
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
};

// The results are taken by value because the coroutine outlives the call that starts it, and
// copies of an Async share one state. The reference out must stay valid until both are complete.
Fire await_twice(Async<int> a, Async<int> b, int& out) {
  int x = co_await a;
  int y = co_await b;
  out = x + y;
}
}  // namespace

TEST(AsyncResults, ContinuationsAndCoroutinesResumeOnCompletion) {
  Async<int> a, b;
  int out = 0;
  // Returns as soon as the coroutine waits for a, so out is still 0 here.
  await_twice(a, b, out);
  std::vector<int> seen;
  // A second listener on a, beside the waiting coroutine. Completing a has to serve both.
  a.then([&](const int& v) { seen.push_back(v); });
  // Completed from another thread through the game thread's queue, as gRPC results are.
  std::thread([a] { eng::main_thread().post([a] { a.complete(2); }); }).join();
  // The thread has been joined, but it only queued the completion. Nothing resumes until the game
  // thread drains.
  EXPECT_EQ(out, 0);
  eng::main_thread().drain();
  EXPECT_EQ(seen, std::vector<int>{2});
  // Completed directly on this thread, so the coroutine resumes inside the call and out is 2 + 3 =
  // 5 with no drain.
  b.complete(3);
  EXPECT_EQ(out, 5);
  b.complete(9);  // the first completion wins
  EXPECT_EQ(b.value(), 3);
  int late = 0;
  b.then([&](const int& v) { late = v; });
  EXPECT_EQ(late, 3) << "a ready result runs the continuation at once";
}
