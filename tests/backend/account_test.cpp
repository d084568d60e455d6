// The account service against a test backend on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "TestBackend.h"
#include "TestEnv.h"
#include "game/backend/GrpcServicesProvider.h"
#include "game/backend/StoredSettingsProfileProvider.h"
#include "game/backend/UserProfileService.h"

using namespace rh::backend;
using rh::backend::testing::BackendTest;
using rh::backend::testing::pump;
using rh::backend::testing::TestBackend;
namespace proto = Korvath::Meta::Protocol;

namespace {

// Writes two lower-case digits per byte with a blank between bytes, so a mismatch in an encoded
// request can be read in the test output.
std::string hex(const std::string& bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  // Unsigned, so that a byte such as 0xff gives the indexes 15 and 15 instead of a negative one.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// Looks at the prefix alone, because gRPC adds headers of its own, such as user-agent, to a call.
bool has_rpc_headers(const rh::backend::testing::ReceivedCall& call) {
  for (auto& [k, v] : call.metadata)
    if (k.rfind("rpc-", 0) == 0) return true;
  return false;
}

// A TCP listener on 127.0.0.1 that accepts connections and never says a word.
class SilentServer {
 public:
  // There is no call to accept: the kernel completes connections from the listen backlog, so a
  // client connects and then waits for bytes that don't come.
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    // The address was bound with port 0, so the port the system chose has to be asked for.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on.
int refused_port() {
  // Bound with port 0 to have the system pick a free port, then closed without a listen, so that
  // connecting to it is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace

// Each test gets its own backend, in plain text and answering normally, on top of the fresh
// settings and storage of the base class. Tests that need stored values write them before they
// make the service.
class AccountTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    ASSERT_TRUE(backend_.Start());
  }
  void TearDown() override {
    // The fixture lets go of its service while the server and the storage still exist; the base
    // class takes the storage down last.
    service_.reset();
    backend_.Stop();
    BackendTest::TearDown();
  }

  std::shared_ptr<UserProfileService> make_service(const std::string& endpoint,
                                                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto s = UserProfileService::Create(ClientConfig{endpoint, false, "", "", ""});
    // A fixed id lets the tests compare the request byte by byte and search the log for it.
    s->SetDeviceIdSource([] { return std::string("abc"); });
    s->ServicesProvider()->SetConnectTimeout(timeout);
    return s;
  }

  // Pumps the game thread's queue until the run ends. If it doesn't end in time, the failure is
  // recorded and a default status comes back, because the value of an unfinished run can't be
  // read.
  InitializationStatus run(std::shared_ptr<UserProfileService>& s) {
    auto a = s->Initialize();
    EXPECT_TRUE(pump(a, std::chrono::seconds(20))) << "Initialize did not complete";
    return a.ready() ? a.value() : InitializationStatus{};
  }

  TestBackend backend_;
  std::shared_ptr<UserProfileService> service_;
};

TEST_F(AccountTest, FirstStartCreatesTheAccountAndLaterCallsCarryItsHeaders) {
  eng::LogCapture log;
  service_ = make_service(backend_.endpoint());
  EXPECT_EQ(Defaults::UserProfile, service_);
  // Before an account exists there is no secret to send, so the version header stands alone.
  EXPECT_EQ(service_->Metadata(), (UserProfileService::Headers{{"rpc-client-ver", RAILHAUL_VERSION}}));

  InitializationStatus s = run(service_);
  EXPECT_TRUE(s.IsSuccess && s.WasAccountCreated && !s.IsError) << s.describe();
  EXPECT_TRUE(service_->IsInitialized());

  auto creates = backend_.creates();
  ASSERT_EQ(creates.size(), 1u);
  // The last three bytes are the device id "abc". Comparing the encoding, not the parsed fields,
  // also catches a changed field number, which client and test server would otherwise agree on
  // because they share the generated code.
  EXPECT_EQ(hex(creates[0].request), "22 07 18 01 22 03 61 62 63");
  EXPECT_FALSE(has_rpc_headers(creates[0])) << "the creation call carries no account headers";

  // Stored: the id in the settings (on disk at once), the key in the protected storage only.
  EXPECT_EQ(service_->UserProfileId(), "profile-42");
  // Read through a new Prefs object, so the id must have reached the file and not just the memory
  // of prefs_.
  EXPECT_EQ(prefs_on_disk().get_string("zarn_backend_id"), "profile-42");
  EXPECT_FALSE(prefs_on_disk().has("zarn_backend_secret_key"));
  EXPECT_EQ(storage_->read("zarn_backend_secret_key").value_or(""), "secret-key-123");
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "secrets" / "zarn_backend_secret_key").c_str(), &st), 0);
  // The mask drops the file type bits; 0600 lets the owner read and write and gives nobody else
  // access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_TRUE(log.contains("[UserProfileService] Profile created."));
  EXPECT_TRUE(log.contains("[GRPC services provider] Channel connected"));
  // Searches every captured line, whatever its level, for the secret and the device id.
  for (auto& [level, text] : log.lines()) {
    EXPECT_EQ(text.find("secret-key-123"), std::string::npos) << text;
    EXPECT_EQ(text.find("abc"), std::string::npos) << "no device id in the log: " << text;
  }

  // The second call returns at once, without a call.
  auto again = service_->Initialize();
  // Checked without pumping: the result must be there before the queue is drained again.
  ASSERT_TRUE(again.ready());
  EXPECT_TRUE(again.value().IsSuccess && !again.value().WasAccountCreated);
  EXPECT_EQ(backend_.creates().size(), 1u);

  // The headers: the secret, then the version; the same list on every later call.
  const UserProfileService::Headers expected{{"rpc-secret-id", "secret-key-123"}, {"rpc-client-ver", RAILHAUL_VERSION}};
  // Read twice, since building the list must not add the headers a second time.
  EXPECT_EQ(service_->Metadata(), expected);
  EXPECT_EQ(service_->Metadata(), expected);

  // A real call shows that the headers reach the server, beyond being listed by Metadata. The
  // deadline keeps a stuck call from hanging the test.
  auto& stub = service_->ServicesProvider()->GetServiceClient<proto::ProfileService>();
  grpc::ClientContext ctx;
  ctx.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
  service_->ApplyMetadata(ctx);
  proto::DtoGetProfileRequest req;
  proto::DtoGetProfileResponse resp;
  ASSERT_TRUE(stub.GetProfile(&ctx, req, &resp).ok());
  auto calls = backend_.profileCalls();
  ASSERT_EQ(calls.size(), 1u);
  auto secret = calls[0].metadata.find("rpc-secret-id");
  // Must stop the test here, because the next line dereferences the iterator.
  ASSERT_NE(secret, calls[0].metadata.end());
  EXPECT_EQ(secret->second, "secret-key-123");
  EXPECT_EQ(calls[0].metadata.count("rpc-client-ver"), 1u);
}

TEST_F(AccountTest, StoredAccountMakesNoCall) {
  prefs_->set_string("zarn_backend_id", "kept-id");
  // Id and key are both needed to count as a stored account; the next test leaves out the key.
  storage_->write("zarn_backend_secret_key", "kept-key");
  service_ = make_service(backend_.endpoint());
  InitializationStatus s = run(service_);
  EXPECT_TRUE(s.IsSuccess && !s.WasAccountCreated) << s.describe();
  EXPECT_TRUE(backend_.creates().empty());
  EXPECT_EQ(service_->UserProfileId(), "kept-id");
}

TEST_F(AccountTest, StoredIdWithoutKeyCreatesANewAccount) {
  // An id without its key can't be used to sign in, so the run asks for a new account and the new
  // id replaces the stale one.
  prefs_->set_string("zarn_backend_id", "stale-id");
  service_ = make_service(backend_.endpoint());
  InitializationStatus s = run(service_);
  EXPECT_TRUE(s.IsSuccess && s.WasAccountCreated) << s.describe();
  EXPECT_EQ(service_->UserProfileId(), "profile-42");
  EXPECT_EQ(storage_->read("zarn_backend_secret_key").value_or(""), "secret-key-123");
}

TEST_F(AccountTest, ConcurrentCallersShareOneRun) {
  service_ = make_service(backend_.endpoint());
  auto first = service_->Initialize();
  auto second = service_->Initialize();
  // Both callers must hold the same pending result, not two equal ones; that is why pumping the
  // first also completes the second.
  EXPECT_TRUE(first.same_as(second));
  ASSERT_TRUE(pump(first));
  EXPECT_TRUE(first.value().WasAccountCreated);
  EXPECT_TRUE(second.ready());
  EXPECT_TRUE(second.value().WasAccountCreated);
  EXPECT_EQ(backend_.creates().size(), 1u);
}

TEST_F(AccountTest, AProfileIdThatCannotBeShownSafelyIsRefused) {
  // In order: a line break that could fake a line of output, terminal control bytes, 129
  // characters where 128 is the limit, blanks, and bytes past ASCII.
  const std::string ids[] = {"profile-42\nstatus: IsSuccess", "\x1b]0;owned\x07", std::string(129, 'a'), "id with blanks",
                             "caf\xc3\xa9"};
  for (const auto& id : ids) {
    SCOPED_TRACE(UserProfileService::Printable(id));
    backend_.profileId = id;
    Defaults::Reset();
    eng::LogCapture log;
    service_ = make_service(backend_.endpoint());
    InitializationStatus s = run(service_);
    EXPECT_TRUE(s.IsError && !s.WasAccountCreated) << s.describe();
    // All rounds share the same settings and storage, so a value kept by one round would also fail
    // the checks of the next.
    EXPECT_FALSE(prefs_->has("zarn_backend_id"));
    EXPECT_FALSE(storage_->read("zarn_backend_secret_key").has_value()) << "nothing of the answer is kept";
    EXPECT_TRUE(log.contains("too long or not printable"));
  }
  // The longest id that is accepted, one byte shorter than the refused one above.
  backend_.profileId = std::string(128, 'a');
  Defaults::Reset();
  service_ = make_service(backend_.endpoint());
  EXPECT_TRUE(run(service_).WasAccountCreated) << "128 printable bytes are a fine id";
}

TEST(ProfileIdText, ControlCharactersAndBytesPastAsciiAreEscapedAndLongTextCut) {
  EXPECT_EQ(UserProfileService::Printable("p-1"), "p-1");
  // The backslash is escaped too, as \x5c, so a text that already holds the characters \x0a can't
  // be mistaken for an escaped line break.
  EXPECT_EQ(UserProfileService::Printable("a\nstatus: ok\x1b[2J\\"), "a\\x0astatus: ok\\x1b[2J\\x5c");
  // 0x7f is within ASCII but is a control character, so it is escaped like 0xff.
  EXPECT_EQ(UserProfileService::Printable("\xff\x7f"), "\\xff\\x7f");
  // With a limit of 5, five of the 300 characters remain and the dots mark the cut.
  EXPECT_EQ(UserProfileService::Printable(std::string(300, 'z'), 5), "zzzzz...");
}

TEST_F(AccountTest, IncompleteAnswersAreFailuresAndStoreNothing) {
  for (auto answer : {TestBackend::Answer::NoSecret, TestBackend::Answer::NoProfile, TestBackend::Answer::EmptyId}) {
    SCOPED_TRACE(int(answer));
    backend_.answer = answer;
    Defaults::Reset();
    eng::LogCapture log;
    service_ = make_service(backend_.endpoint());
    InitializationStatus s = run(service_);
    // Exception stays unset because the call itself succeeded; it is the content of the answer
    // that is refused.
    EXPECT_TRUE(s.IsError && !s.IsSuccess && !s.WasAccountCreated && !s.Exception) << s.describe();
    EXPECT_FALSE(service_->IsInitialized());
    EXPECT_FALSE(storage_->read("zarn_backend_secret_key").has_value()) << "no key from a rejected answer";
    EXPECT_FALSE(prefs_->has("zarn_backend_id"));
    EXPECT_TRUE(log.contains("[UserProfileService]Login attempt failed. Identities:\nDevice - "));
    // NoProfile and EmptyId do send the secret, so this would catch a rejected answer being
    // written to the log.
    for (auto& [level, text] : log.lines()) {
      EXPECT_EQ(text.find("secret-key-123"), std::string::npos) << text;
      EXPECT_EQ(text.find("abc"), std::string::npos) << text;
    }
  }
}

TEST_F(AccountTest, RpcFailuresGoToTheChosenLog) {
  backend_.answer = TestBackend::Answer::Unavailable;
  // The same failure runs under both settings, and each text is expected under one and absent
  // under the other, so the failure is never reported both ways.
  for (bool asErrors : {true, false}) {
    Defaults::Reset();
    eng::LogCapture log;
    service_ = make_service(backend_.endpoint());
    service_->SetLogRpcExceptionsAsErrors(asErrors);
    InitializationStatus s = run(service_);
    EXPECT_TRUE(s.IsError && !s.Exception) << s.describe();
    // 14 is the number of gRPC's UNAVAILABLE status, which the backend returns here.
    EXPECT_EQ(log.contains("CreateProfile failed: Status(StatusCode=14"), asErrors);
    EXPECT_EQ(log.contains("Exception: RpcException: Status(StatusCode=14"), !asErrors);
    EXPECT_TRUE(log.contains("Login attempt failed."));
  }
  // A failed run leaves the service uninitialised; the next run tries again.
  backend_.answer = TestBackend::Answer::Normal;
  // Uses the service object of the last round again: its failed result must not be handed out a
  // second time.
  EXPECT_TRUE(run(service_).WasAccountCreated);
}

TEST_F(AccountTest, RefusedPortGivesAConnectionFailure) {
  // A long time-out: the refusal is reported when it happens, not when the time-out ends.
  service_ = make_service("127.0.0.1:" + std::to_string(refused_port()), std::chrono::seconds(120));
  eng::LogCapture log;
  InitializationStatus s = run(service_);
  // Stops the test on failure, since the next line reads through Exception. A refused port counts
  // as a failed connection attempt, not as being offline, so IsConnectionError stays false.
  ASSERT_TRUE(s.IsError && s.Exception && !s.IsConnectionError) << s.describe();
  EXPECT_EQ(s.Exception->code, int(grpc::StatusCode::UNAVAILABLE)) << s.describe();
  EXPECT_FALSE(log.contains("Channel connected"));
}

TEST_F(AccountTest, SilentServerGivesAConnectionFailureWithinTheBound) {
  SilentServer silent;
  // The TCP connection succeeds but the HTTP/2 handshake gets no reply, so the channel doesn't
  // become ready and the 500 ms limit ends the wait. Hence DEADLINE_EXCEEDED here, where a refused
  // port gives UNAVAILABLE.
  service_ = make_service("127.0.0.1:" + std::to_string(silent.port()), std::chrono::milliseconds(500));
  InitializationStatus s = run(service_);
  ASSERT_TRUE(s.IsError && s.Exception) << s.describe();
  EXPECT_EQ(s.Exception->code, int(grpc::StatusCode::DEADLINE_EXCEEDED));
  EXPECT_TRUE(backend_.creates().empty());
}

TEST_F(AccountTest, OfflineThenOnlineStartsANewRun) {
  auto& net = NetworkReachabilityHandler::Instance();
  // Set before the service is made, so its first run already finds the network gone.
  net.SetNetworkStatus(NetworkReachability::NotReachable);
  eng::LogCapture log;
  service_ = make_service(backend_.endpoint());
  InitializationStatus s = run(service_);
  EXPECT_TRUE(s.IsError && s.IsConnectionError) << s.describe();
  EXPECT_TRUE(log.contains("[UserProfileService] No connection"));
  EXPECT_TRUE(backend_.creates().empty());

  net.SetNetworkStatus(NetworkReachability::ReachableViaLocalAreaNetwork);  // starts Initialize
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The run is started by the status change, so the test has no Async to give to pump and watches
  // IsInitialized while draining the queue itself.
  while (!service_->IsInitialized() && std::chrono::steady_clock::now() < end) {
    eng::main_thread().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(service_->IsInitialized());
  // One call in total: the offline run sent nothing, and coming online started a single run.
  EXPECT_EQ(backend_.creates().size(), 1u);
}

TEST_F(AccountTest, SecretHeaderStaysOffPlainChannelsToOtherMachines) {
  // A complete stored account, so there is a secret that could be sent and its absence below means
  // it was held back.
  storage_->write("zarn_backend_secret_key", "kept-key");
  prefs_->set_string("zarn_backend_id", "kept-id");
  // A plain channel the service believes leads elsewhere (no call is made on it).
  auto provider = GrpcServicesProvider::Create(
      grpc::CreateChannel(backend_.endpoint(), grpc::InsecureChannelCredentials()), /*secretHeaderAllowed=*/false);
  // The endpoint in the settings is a local one, yet the provider passed in forbids the secret
  // header, and its word must count.
  service_ = UserProfileService::Create(ClientConfig{backend_.endpoint(), false, "", "", ""}, nullptr, provider);
  eng::LogCapture log;
  EXPECT_EQ(service_->Metadata(), (UserProfileService::Headers{{"rpc-client-ver", RAILHAUL_VERSION}}));
  // The log has to say that the header was left out, but without showing the key.
  EXPECT_TRUE(log.contains("secret header"));
  for (auto& [level, text] : log.lines()) EXPECT_EQ(text.find("kept-key"), std::string::npos);
}

TEST_F(AccountTest, EditorDeviceIdIsKeptInTheSettings) {
  service_ = make_service(backend_.endpoint());
  std::string first = "device";
  // The argument is passed by reference: with nothing stored yet, a new id replaces "device".
  service_->PickEditorDeviceId(first);
  // 36 is the length of a UUID in text form, 32 hex digits and 4 hyphens. Index 14 follows 8
  // digits, a hyphen, 4 digits and a hyphen, and holds the version, where 4 means random.
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(first[14], '4');
  std::string second = "other";
  service_->PickEditorDeviceId(second);
  EXPECT_EQ(second, first) << "the stored id wins";
  EXPECT_EQ(prefs_->get_string("user_profile_service_editor_id"), first);
}
