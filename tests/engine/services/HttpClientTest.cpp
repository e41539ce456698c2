/*
 * Runs HttpClient against small local servers and local files and checks what its call-backs
 * receive. A request is sent and finished on a worker, then waits until
 * dispatchPendingCompletions() runs its call-back on the calling thread; most tests make these
 * steps by hand through fetch(), while the frame tests let the director do it. The client is
 * shared, so the fixtures shut it down before and after each test, which also drops changed
 * limits. Other tests follow reference counts to show how long a request's target is kept alive.
 */
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/services/HttpTestServer.h"
#include "tests/engine/services/RawHttpResponder.h"

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>

using engine::AutoreleasePool;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using Error = HttpResponse::Error;

namespace {

constexpr std::chrono::seconds kPatience{60}; // only a hung client ever waits this long

// What a call-back saw, copied out before the response goes.
struct Received {
    // The starting values differ from a real answer where it matters: a request that got no status
    // line reports 0, so a status of -1 means the call-back never ran.
    bool called = false;
    bool succeeded = false;
    int status = -1;
    std::string body;
    Error error = Error::None;
    std::string errorText;
    std::string tag;
    std::thread::id thread;
};

// The returned function holds a reference to out, so out must stay alive and in place until the
// response was dispatched or the client shut down.
HttpRequest::Callback recordInto(Received& out) {
    return [&out](HttpResponse* r) {
        out.called = true;
        out.succeeded = r->succeeded();
        out.status = r->statusCode();
        // Copied by iterators, so a body with zero bytes in it keeps its full length.
        out.body.assign(r->body().begin(), r->body().end());
        out.error = r->error();
        out.errorText = r->errorText();
        out.tag = r->tag();
        out.thread = std::this_thread::get_id();
    };
}

void sendGet(const std::string& url, const std::string& tag, HttpRequest::Callback callback,
             engine::Ref* target = nullptr) {
    // The request is not released here: it belongs to the autorelease pool, and the caller's next
    // drain leaves the client as its holder.
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    request->setResponseCallback(target, std::move(callback));
    HttpClient::shared()->send(request);
}

class HttpClientTest : public ::testing::Test {
protected:
    // A new client starts with the default limits, so a test that lowers them does not affect the
    // next one.
    void SetUp() override { HttpClient::shutdown(); }
    // The client goes first, letting go of its requests; the drain then releases the objects that
    // the pool still holds.
    void TearDown() override {
        HttpClient::shutdown();
        AutoreleasePool::shared().drain();
    }
    // Sends one GET, lets the worker finish and delivers the response as the director would.
    Received fetch(const std::string& url, const std::string& tag = "tag") {
        // A fresh record for each call, so called starts out false and the checks below cannot
        // pass on an earlier answer.
        Received got;
        sendGet(url, tag, recordInto(got));
        AutoreleasePool::shared().drain(); // the frame ends; the client keeps the request
        // Idle means that the worker has finished, not that anything was delivered, so the record
        // must still be untouched on the next line.
        EXPECT_TRUE(HttpClient::shared()->waitUntilIdle(kPatience)) << url;
        EXPECT_FALSE(got.called) << "delivered before the dispatch";
        HttpClient::dispatchPendingCompletions();
        EXPECT_TRUE(got.called) << url;
        EXPECT_EQ(got.tag, tag);
        // Checked for every fetch: success and Error::None go together, and a failure always
        // carries a text.
        EXPECT_EQ(got.succeeded, got.error == Error::None);
        if (!got.succeeded) {
            EXPECT_FALSE(got.errorText.empty());
        }
        return got;
    }
};

class HttpServerTest : public HttpClientTest {
protected:
    // The base set-up runs first, so there is no client left from an earlier test when the
    // server's files are written.
    void SetUp() override {
        HttpClientTest::SetUp();
        server.root().write("hello.txt", "hello from the server");
        server.root().write("folder/inner.txt", "inner");
    }
    // A path whose open() blocks the server until a writer appears, which never happens.
    std::string stallingPath() {
        // Opening a FIFO for reading blocks until something opens it for writing. The name is
        // fixed, so a test can call this once; a second mkfifo() would fail because the file
        // exists.
        EXPECT_EQ(::mkfifo((server.root() / "stall").c_str(), 0644), 0);
        return "/stall";
    }
    // A member of the fixture, so it is destroyed after TearDown() has shut the client down and no
    // request is still talking to it.
    HttpTestServer server;
};

struct ServerCase {
    const char* path;
    bool succeeded;
    int status;
    Error error;
    // An empty string matches whatever body arrives, since find() then returns 0; the 404 case
    // uses that to leave the error page's text open.
    const char* bodyContains;
};
void PrintTo(const ServerCase& c, std::ostream* os) {
    *os << c.path;
}

class ServerAnswers : public HttpServerTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(ServerAnswers, GiveStatusBodyAndTag) {
    const ServerCase& c = GetParam();
    Received got = fetch(server.url(c.path), std::string("tag for ") + c.path);
    EXPECT_EQ(got.succeeded, c.succeeded) << got.errorText;
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.error, c.error);
    EXPECT_NE(got.body.find(c.bodyContains), std::string::npos) << got.body;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ServerAnswers,
    ::testing::Values(ServerCase{"/hello.txt", true, 200, Error::None, "hello from the server"},
                      ServerCase{"/missing.txt", false, 404, Error::HttpStatus, ""},
                      // The server redirects a folder without its slash; one hop is followed.
                      ServerCase{"/folder", true, 200, Error::None, "inner.txt"},
                      ServerCase{"/folder/inner.txt?query=1", true, 200, Error::None, "inner"}));

TEST_F(HttpClientTest, ARefusedConnectionFails) {
    // A port that was free a moment ago and has no listener now.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets bind() pick a free one; getsockname() then reads back which
    // it was. The socket never listens and is closed before the fetch, so the connection is
    // refused at once instead of timing out.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), len), 0);
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(s);
    Received got = fetch("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/hello.txt");
    EXPECT_FALSE(got.succeeded);
    EXPECT_EQ(got.error, Error::Connect) << got.errorText;
    // No reply arrived, so there is no status to report.
    EXPECT_EQ(got.status, 0);
}

TEST_F(HttpServerTest, ASlowServerHitsTheTimeOut) {
    // Works on a copy of the current limits, so only the total time changes. The server blocks on
    // the FIFO far beyond 300 milliseconds, and the client has to give up by itself.
    HttpClient::Limits limits = HttpClient::shared()->limits();
    limits.totalTimeout = std::chrono::milliseconds(300);
    HttpClient::shared()->setLimits(limits);
    Received got = fetch(server.url(stallingPath()));
    EXPECT_EQ(got.error, Error::Timeout) << got.errorText;
    EXPECT_TRUE(got.body.empty());
}

// "/hop/N" redirects to "/hop/N-1"; "/hop/0" answers; "/to-file" redirects out of http.
std::string redirectingReply(const std::string& path) {
    // The zero Content-Length tells the client that a redirect has no body to wait for.
    auto redirect = [](const std::string& to) {
        return "HTTP/1.0 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\n\r\n";
    };
    if (path == "/to-file") return redirect("file:///etc/hostname");
    if (path == "/hop/0") return "HTTP/1.0 200 OK\r\nContent-Length: 7\r\n\r\narrived";
    // rfind() with position 0 can match only at the start, so this is a prefix test. For "/hop/3"
    // the text after the fifth character is "3", and the reply points to "/hop/2".
    if (path.rfind("/hop/", 0) == 0) return redirect("/hop/" + std::to_string(std::stoi(path.substr(5)) - 1));
    return "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
}

struct RedirectCase {
    const char* path;
    bool succeeded;
    Error error;
};
void PrintTo(const RedirectCase& c, std::ostream* os) {
    *os << c.path;
}

class Redirects : public HttpClientTest, public ::testing::WithParamInterface<RedirectCase> {};

// "/hop/3" takes three redirects to reach "/hop/0" and succeeds; "/hop/4" needs a fourth and
// fails. "/to-file" stays within the count but leaves http, so it is refused for its scheme.
TEST_P(Redirects, AreFollowedThreeTimesAndOnlyToHttp) {
    RawHttpResponder server(redirectingReply);
    Received got = fetch(server.url(GetParam().path));
    EXPECT_EQ(got.succeeded, GetParam().succeeded) << got.errorText;
    EXPECT_EQ(got.error, GetParam().error) << got.errorText;
    if (got.succeeded) {
        EXPECT_EQ(got.body, "arrived");
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, Redirects,
                         ::testing::Values(RedirectCase{"/hop/0", true, Error::None},
                                           RedirectCase{"/hop/3", true, Error::None},
                                           RedirectCase{"/hop/4", false, Error::TooManyRedirects},
                                           RedirectCase{"/to-file", false, Error::Unsupported}));

TEST_F(HttpClientTest, ABodyWithoutALengthIsCutOffAtTheLimit) {
    // HTTP/1.0 without Content-Length: the body ends when the server closes, so only counting
    // the bytes as they arrive can enforce the limit.
    RawHttpResponder server([](const std::string& path) {
        // "/long" gets 11 bytes, one over the limit set below, and any other path gets exactly 10,
        // which must still pass.
        return "HTTP/1.0 200 OK\r\n\r\n" + std::string(path == "/long" ? 11 : 10, 'b');
    });
    HttpClient::Limits limits = HttpClient::shared()->limits();
    limits.maxBodyBytes = 10;
    HttpClient::shared()->setLimits(limits);
    Received got = fetch(server.url("/long"));
    EXPECT_EQ(got.error, Error::TooLarge) << got.errorText;
    // The ten bytes that did fit are dropped too: a body over the limit is not handed over in
    // part.
    EXPECT_TRUE(got.body.empty());
    // Goes through the same client, so the limit of 10 still holds, and it shows that a request
    // cut off before does not spoil the next.
    got = fetch(server.url("/exact"));
    EXPECT_TRUE(got.succeeded) << got.errorText;
    EXPECT_EQ(got.body, std::string(10, 'b'));
}

struct SizeCase {
    const char* scheme;
    long extraBytes; // beyond the default limit
    bool succeeded;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.scheme << " limit+" << c.extraBytes;
}

class BodyLimit : public HttpServerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BodyLimit, AllowsTheDefaultEightMebibytesAndNoMore) {
    const SizeCase& c = GetParam();
    size_t limit = HttpClient::shared()->limits().maxBodyBytes;
    // 8 << 20 is 8388608 bytes. Fixing the number here makes a changed default fail at this line
    // rather than in the size cases.
    ASSERT_EQ(limit, size_t(8) << 20);
    // With extraBytes of 0 the file is exactly as large as the limit allows; with 1 it has 8388609
    // bytes and must be refused, over http and from a file alike.
    std::string content(limit + size_t(c.extraBytes), 'x');
    // The first and last bytes differ from the filling, so a body that lost or shifted an end does
    // not compare equal.
    content.front() = '<';
    content.back() = '>';
    std::string path = server.root().write("big.bin", content);
    // The path is absolute and brings its own slash, so the URL has three of them and an empty
    // host.
    std::string url = std::string(c.scheme) == "http" ? server.url("/big.bin") : "file://" + path;
    Received got = fetch(url);
    EXPECT_EQ(got.succeeded, c.succeeded) << got.errorText;
    if (c.succeeded) {
        EXPECT_EQ(got.body, content);
    } else {
        EXPECT_EQ(got.error, Error::TooLarge) << got.errorText;
        EXPECT_TRUE(got.body.empty()) << "no partial body";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BodyLimit,
                         ::testing::Values(SizeCase{"http", 0, true}, SizeCase{"http", 1, false},
                                           SizeCase{"file", 0, true}, SizeCase{"file", 1, false}));

struct RejectedCase {
    const char* url;
    Error error;
};
// The quotes keep the empty URL visible in the test's output.
void PrintTo(const RejectedCase& c, std::ostream* os) {
    *os << '"' << c.url << '"';
}

class RejectedUrl : public HttpClientTest, public ::testing::WithParamInterface<RejectedCase> {};

// fetch() checks that nothing was called before the dispatch, so a URL refused without any traffic
// must still be reported later and not from inside send().
TEST_P(RejectedUrl, FailsThroughTheCallbackLikeAnyOtherRequest) {
    Received got = fetch(GetParam().url);
    EXPECT_FALSE(got.succeeded);
    EXPECT_EQ(got.error, GetParam().error) << got.errorText;
}

// Besides foreign schemes, the list has a file URL naming another host, a path whose %00 decodes
// to a zero byte that would end a C string early, and an IPv6 address without its closing bracket.
INSTANTIATE_TEST_SUITE_P(Urls, RejectedUrl,
                         ::testing::Values(RejectedCase{"ftp://127.0.0.1/file", Error::Unsupported},
                                           RejectedCase{"gopher://127.0.0.1/", Error::Unsupported},
                                           RejectedCase{"javascript:alert(1)", Error::Unsupported},
                                           RejectedCase{"127.0.0.1/no-scheme", Error::Unsupported},
                                           RejectedCase{"", Error::Unsupported},
                                           RejectedCase{"file://example.com/etc/hostname",
                                                        Error::Unsupported},
                                           RejectedCase{"file:///tmp/a%00b", Error::Unsupported},
                                           RejectedCase{"http://[::1", Error::Unsupported}));

TEST_F(HttpClientTest, FileUrlsReadLocalFiles) {
    TempDirectory tmp;
    std::string plain = tmp.write("defaults.plist", "<plist/>");
    std::string spaced = tmp.write("with space.txt", "spaced");
    std::filesystem::create_directories(tmp / "folder");
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0644), 0);
    // The scheme is matched in any case, "localhost" counts as no host, and a space may come as
    // %20 or as it is. The last three rows must fail as read errors, not as unsupported URLs.
    struct {
        std::string url;
        bool succeeded;
        const char* body;
    } cases[] = {
        {"file://" + plain, true, "<plist/>"},
        {"FILE://" + plain, true, "<plist/>"},
        {"file://localhost" + plain, true, "<plist/>"},
        {"file://" + tmp.path() + "/with%20space.txt", true, "spaced"},
        {"file://" + spaced, true, "spaced"},
        {"file://" + tmp.path() + "/missing.txt", false, ""},
        {"file://" + tmp.path() + "/folder", false, ""},
        {"file://" + tmp.path() + "/fifo", false, ""}, // never waits for a writer
    };
    // All the URLs go through one client in turn, so a failed file must not hold up the ones after
    // it.
    for (const auto& c : cases) {
        Received got = fetch(c.url);
        EXPECT_EQ(got.succeeded, c.succeeded) << c.url << ": " << got.errorText;
        EXPECT_EQ(got.body, c.body) << c.url;
        EXPECT_EQ(got.status, 0) << "a file has no status line";
        if (!c.succeeded) {
            EXPECT_EQ(got.error, Error::FileRead) << c.url;
        }
    }
}

// A node that counts its ticks, to see where in the frame a call-back lands.
class TickProbe : public engine::Node {
public:
    static TickProbe* create() { return engine::createAutoreleased<TickProbe>(); }
    void update(float) override { ++ticks; }
    // Goes up by one for each frame in which the node is updated, so comparing two readings tells
    // whether a call-back came before or after a tick.
    int ticks = 0;
};

class HttpFrameTest : public EngineTest {
protected:
    // The engine is set up before the client is reset, and TearDown() goes the other way round, so
    // no request outlives the engine its call-back would use.
    void SetUp() override {
        EngineTest::SetUp();
        HttpClient::shutdown();
        server.root().write("hello.txt", "hello");
    }
    void TearDown() override {
        HttpClient::shutdown();
        EngineTest::TearDown();
    }
    HttpTestServer server;
};

TEST_F(HttpFrameTest, CallbacksRunOnTheMainThreadBetweenFramesBeforeTheTicks) {
    engine::Scene* scene = runScene();
    TickProbe* probe = TickProbe::create();
    scene->addChild(probe);
    probe->scheduleUpdate();
    // Lets the scene start and the probe tick before anything is sent; what follows compares with
    // the count read later, not with a fixed number.
    frames(2);

    // No tick count is negative, so -1 remains if the call-back did not run.
    int ticksSeenByCallback = -1;
    Received got;
    HttpRequest::Callback record = recordInto(got);
    // The wrapper reads the probe first and then passes the response on to the recorder. It refers
    // to locals of this test, so the response has to be dispatched before the test returns.
    sendGet(server.url("/hello.txt"), "frame", [&](HttpResponse* r) {
        ticksSeenByCallback = probe->ticks;
        record(r);
    });
    ASSERT_TRUE(HttpClient::shared()->waitUntilIdle(kPatience));
    EXPECT_FALSE(got.called) << "finished on the worker, but not delivered there";

    // If the probe stood at 2, the call-back must see 2 and the probe must stand at 3 after the
    // frame: delivery comes first, then one tick.
    int ticksBefore = probe->ticks;
    frames(1);
    ASSERT_TRUE(got.called);
    EXPECT_TRUE(got.succeeded) << got.errorText;
    // The recorder noted the thread it ran on; a call-back made by the worker would give another
    // id.
    EXPECT_EQ(got.thread, std::this_thread::get_id());
    EXPECT_EQ(ticksSeenByCallback, ticksBefore) << "delivered before this frame's ticks";
    EXPECT_EQ(probe->ticks, ticksBefore + 1);
}

TEST_F(HttpFrameTest, NothingIsDeliveredWhileTheAnimationIsStopped) {
    runScene();
    Received got;
    sendGet(server.url("/hello.txt"), "paused", recordInto(got));
    ASSERT_TRUE(HttpClient::shared()->waitUntilIdle(kPatience));
    // The response is already finished at this point, so only the stopped animation holds it back.
    // One frame after the restart has to deliver it, which shows that it was kept and not dropped.
    engine::Director::shared()->stopAnimation();
    frames(3);
    EXPECT_FALSE(got.called);
    engine::Director::shared()->startAnimation();
    frames(1);
    EXPECT_TRUE(got.called);
}

// A target whose completion is one of its members; what it saw outlives it.
struct TargetLog {
    int calls = 0;
    bool succeeded = false;
    HttpClient* sender = nullptr;
    bool destroyed = false;
};

class Downloader : public engine::Ref {
public:
    // The log is not owned and is written to even by the destructor, so it has to outlive the
    // target. The tests declare it before they create the target.
    explicit Downloader(TargetLog* log) : m_log(log) {}
    ~Downloader() override { m_log->destroyed = true; }
    void onHttpRequestCompleted(HttpClient* sender, HttpResponse* response) {
        ++m_log->calls;
        m_log->succeeded = response->succeeded();
        m_log->sender = sender;
    }

private:
    TargetLog* m_log;
};

void sendFor(Downloader* target, const std::string& url) {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    // Passing a member function makes the client call it on the target, with itself as the sender
    // besides the response.
    request->setResponseCallback(target, &Downloader::onHttpRequestCompleted);
    HttpClient::shared()->send(request);
}

TEST_F(HttpServerTest, TheTargetLivesUntilItsCallbackRan) {
    TargetLog log;
    // The reference from new passes to the pool on the next line and the request takes one of its
    // own, so the drain below leaves the request's as the last.
    auto* target = new Downloader(&log);
    target->autorelease(); // after this frame only the request holds it
    sendFor(target, server.url("/hello.txt"));
    AutoreleasePool::shared().drain();
    EXPECT_FALSE(log.destroyed);
    EXPECT_EQ(HttpClient::shared()->pendingCount(), 1u);

    ASSERT_TRUE(HttpClient::shared()->waitUntilIdle(kPatience));
    // A second drain, so that nothing the pool might hold can be what keeps the target alive.
    AutoreleasePool::shared().drain();
    EXPECT_FALSE(log.destroyed) << "finished, but its call-back has not run";
    EXPECT_EQ(log.calls, 0);

    // Runs the call-back and then lets the request go, which releases the target. The log is read
    // afterwards because the target itself no longer exists.
    HttpClient::dispatchPendingCompletions();
    EXPECT_EQ(log.calls, 1);
    EXPECT_TRUE(log.succeeded);
    EXPECT_EQ(log.sender, HttpClient::shared());
    EXPECT_TRUE(log.destroyed) << "released once its call-back ran";
    EXPECT_EQ(HttpClient::shared()->pendingCount(), 0u);
}

TEST_F(HttpServerTest, ACallbackThatSendsAgainIsAnsweredInALaterDispatch) {
    // Declared outside the call-back because the second answer is recorded long after the
    // call-back has returned.
    Received second;
    int firstCalls = 0;
    sendGet(server.url("/hello.txt"), "first", [&](HttpResponse*) {
        ++firstCalls;
        sendGet(server.url("/folder/inner.txt"), "second", recordInto(second));
        // Waiting inside the call-back makes sure that the second response is ready while the
        // first dispatch is still running. If the dispatch went on until nothing was left, it
        // would deliver this one too and the check below would fail.
        ASSERT_TRUE(HttpClient::shared()->waitUntilIdle(kPatience));
    });
    ASSERT_TRUE(HttpClient::shared()->waitUntilIdle(kPatience));
    HttpClient::dispatchPendingCompletions();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_FALSE(second.called) << "finished during the dispatch, so it waits for the next one";
    HttpClient::dispatchPendingCompletions();
    EXPECT_TRUE(second.called);
    EXPECT_EQ(second.body, "inner");
    EXPECT_EQ(firstCalls, 1);
}

TEST_F(HttpServerTest, ShutdownCancelsInFlightRequestsAndReleasesTheirTargets) {
    TargetLog log;
    auto* target = new Downloader(&log);
    sendFor(target, server.url(stallingPath()));
    // Gives up the test's own reference, and the drain gives up the pool's hold on the request.
    // After that the client's request alone keeps the target alive.
    target->release();
    AutoreleasePool::shared().drain();
    ASSERT_FALSE(log.destroyed);

    HttpClient::shutdown(); // the server never answers: this returns only because it cancels
    // Cancelling must free the target without calling it, so destroyed is true while the count of
    // calls stays 0.
    EXPECT_TRUE(log.destroyed) << "released";
    EXPECT_EQ(log.calls, 0) << "without its call-back";
    HttpClient::dispatchPendingCompletions(); // no client: nothing to do

    Received got = fetch(server.url("/hello.txt"));
    EXPECT_TRUE(got.succeeded) << "a new client after shutdown: " << got.errorText;
}

TEST_F(HttpServerTest, ManyRequestsAreEachAnsweredOnce) {
    constexpr int kRequests = 12;
    // A fixed array, so the references held by the twelve recorders stay valid until all the
    // answers are in.
    Received got[kRequests];
    for (int i = 0; i < kRequests; ++i)
        sendGet(server.url(i % 3 ? "/hello.txt" : "/missing.txt"), "r" + std::to_string(i),
                recordInto(got[i]));
    ASSERT_TRUE(HttpClient::shared()->waitUntilIdle(kPatience));
    // A single dispatch has to deliver everything that was finished when it began.
    HttpClient::dispatchPendingCompletions();
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_TRUE(got[i].called) << i;
        // The tag ties each answer to its own request, so two answers that were swapped would be
        // noticed even with equal contents.
        EXPECT_EQ(got[i].tag, "r" + std::to_string(i));
        // Requests 0, 3, 6 and 9 ask for the missing file and get 404, the other eight get 200;
        // failures and successes mixed must not disturb each other.
        EXPECT_EQ(got[i].status, i % 3 ? 200 : 404) << i;
    }
    EXPECT_EQ(HttpClient::shared()->pendingCount(), 0u);
}

} // namespace
