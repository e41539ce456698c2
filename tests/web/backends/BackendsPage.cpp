// A page that exercises the web backends in a real browser: pictures through stb_image, texts
// through the canvas, HTTP through fetch, sound through Web Audio. It prints one "check" line per
// case and a final "PENNOW-BACKENDS pass|fail" line to the console; tests/web/backends/run
// builds it, serves it on loopback and reads the console of headless Chromium.
#include "engine/base/Ref.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"
#include "engine/render/web/WebFontRasterizer.h"
#include "engine/services/AudioBackend.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "tests/web/backends/TextCases.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// clang-format off
EM_JS(int, page_origin, (char* out, int size), {
    var o = location.origin;
    stringToUTF8(o, out, size);
    return lengthBytesUTF8(o);
});

// Loopback ports from the run script: ?closed=PORT (nothing listens) and ?silent=PORT (a socket
// that takes connections and never answers).
EM_JS(int, page_port, (const char* name), {
    var p = new URLSearchParams(location.search).get(UTF8ToString(name));
    return p ? parseInt(p, 10) : 0;
});

// As in a browser without Web Audio.
EM_JS(void, page_remove_web_audio, (), {
    delete globalThis.AudioContext;
    delete globalThis.webkitAudioContext;
    globalThis.AudioContext = undefined;
    globalThis.webkitAudioContext = undefined;
});

// The verdict goes into the page title as well as onto the console.
EM_JS(void, page_finish, (int passed), {
    document.title = passed ? 'PENNOW-BACKENDS pass' : 'PENNOW-BACKENDS fail';
});
// clang-format on

int s_failures = 0;

// A failed check is counted and the page goes on, so one run reports all that is wrong. The count
// decides the verdict in tick.
void check(bool ok, const std::string& what) {
    std::printf("check %s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++s_failures;
}

std::string origin() {
    // stringToUTF8 writes at most the given size including the closing zero, so the buffer ends as
    // a proper string even if the origin were cut short.
    char buffer[256] = {};
    page_origin(buffer, sizeof buffer);
    return buffer;
}

std::string loopback(const char* which) {
    int port = page_port(which);
    return "http://127.0.0.1:" + std::to_string(port > 0 ? port : 1) + "/nothing";
}

// What one response left behind. The called flag is needed because the other defaults, such as
// Error::None, would otherwise look like a real answer.
struct Answer {
    bool called = false;
    int status = 0;
    HttpResponse::Error error = HttpResponse::Error::None;
    std::string body;
    std::string text;
};
// Keyed by request tag. Looking up a tag that got no response creates an Answer with called still
// false, so its check fails instead of crashing. References into a std::map survive later
// insertions, which httpChecks relies on.
std::map<std::string, Answer> s_answers;

void get(const std::string& tag, const std::string& url) {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    // The tag is captured by value because the callback may run long after get has returned. The
    // fields are copied out, so the checks do not depend on how long the response lives.
    request->setResponseCallback(nullptr, [tag](HttpResponse* r) {
        Answer& a = s_answers[tag];
        a.called = true;
        a.status = r->statusCode();
        a.error = r->error();
        a.body.assign(r->body().begin(), r->body().end());
        a.text = r->errorText();
    });
    HttpClient::shared()->send(request);
}

int coverage(const Image& image) {
    int covered = 0;
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on; a pixel counts when it is
    // more than about half opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] > 128) ++covered;
    return covered;
}

// The average pixel position weighted by alpha: two equally opaque pixels at x 10 and x 20 give
// 15, and a fainter pixel pulls less. A picture without ink gives -1, -1 instead of dividing by
// zero.
std::pair<double, double> inkCentre(const Image& image) {
    double sx = 0, sy = 0, sa = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            double a = image.pixel(x, y)[3];
            sx += a * x;
            sy += a * y;
            sa += a;
        }
    return sa > 0 ? std::make_pair(sx / sa, sy / sa) : std::make_pair(-1.0, -1.0);
}

// Fully transparent pixels must be white too, not just the visible ones. A picture without pixels
// passes.
bool allWhite(const Image& image) {
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255 || image.rgba[i + 1] != 255 || image.rgba[i + 2] != 255) return false;
    return true;
}

// Empty until startAudio runs, and empty again after the run without Web Audio; tick reads that as
// having no sound to wait for or check.
std::unique_ptr<AudioBackend> s_audio;
int s_frame = 0;
// Time of the first tick in milliseconds, from which the waiting limit is measured.
double s_start = 0;
// 0 starts the work, 1 waits for the results and judges them, 2 means the verdict is out.
int s_step = 0;

// A non-zero noaudio number in the page's query selects the closed backend, which is judged
// completely here. Otherwise the sounds are only started, and audioChecks judges them later.
void startAudio() {
    if (page_port("noaudio")) {
        // The constructors have to be gone before the backend is created, or it would find Web
        // Audio present.
        page_remove_web_audio();
        s_audio = createAudioBackend();
        check(!s_audio->isOpen() && s_audio->driverName().empty(), "without Web Audio the backend is closed");
        check(!s_audio->loadEffect("/assets/se00.ogg") && !s_audio->isEffectLoaded("/assets/se00.ogg"),
              "and loads nothing");
        check(s_audio->playEffect("/assets/se00.ogg", true) == -1 && !s_audio->isAnyEffectPlaying(),
              "and plays no effect");
        check(!s_audio->playMusic("/assets/se01.ogg", true) && !s_audio->isMusicPlaying(),
              "and plays no music");
        // The rest must simply return: a fault here stops the page before its verdict.
        s_audio->stopAllEffects();
        s_audio->unloadAllEffects();
        s_audio->stopMusic();
        s_audio.reset();
        return;
    }
    s_audio = createAudioBackend();
    check(s_audio->isOpen(), "Web Audio opens (" + s_audio->driverName() + ")");
    check(s_audio->loadEffect("/assets/se00.ogg"), "an Ogg effect loads");
    // The result is not judged here, because the bad content shows only when decoding fails later.
    // tick waits for isEffectLoaded to turn false for this file.
    s_audio->loadEffect("/assets/broken.ogg");
    check(!s_audio->loadEffect("/assets/missing.ogg"), "a missing effect does not load");
}

// Pictures are judged on the spot. Requests, sounds and fonts finish later, so this only sets them
// going, and tick judges them on a later frame.
void startChecks() {
    // Pictures.
    std::optional<Image> red = Image::load("/assets/window_red.png");
    check(red && red->width == 48 && red->height == 48, "window_red.png decodes as 48 x 48");
    if (red) {
        std::string why;
        check(red->savePng("/tmp/saved.png", &why), "savePng writes (" + why + ")");
        std::optional<Image> again = Image::load("/tmp/saved.png");
        // The form of std::equal with both ends compares lengths as well, so a shorter picture
        // cannot pass or be read past its end.
        check(again && std::equal(again->rgba.begin(), again->rgba.end(), red->rgba.begin(), red->rgba.end()),
              "a saved PNG reads back with the same pixels");
        std::printf("window_red.png first pixel %d %d %d %d\n", red->rgba[0], red->rgba[1], red->rgba[2],
                    red->rgba[3]);
    }
    check(!Image::load("/assets"), "a directory is not a picture");
    check(!Image::load("/assets/fonts.conf"), "a text file is not a picture");
    check(!Image::load("/assets/missing.png"), "a missing file is not a picture");

    // HTTP.
    std::string base = origin() + "/tests/web/backends/";
    get("hello", base + "hello.txt");
    get("missing", base + "missing.txt");
    get("file", "file:///assets/fonts.conf");
    get("ftp", "ftp://example.com/x");
    // The limits are changed just around the sending of one request and then put back, so a
    // request must be held to the limits in force when it was sent. With 4 bytes allowed, the same
    // hello.txt that succeeded above has to fail.
    HttpClient::Limits small = HttpClient::shared()->limits();
    HttpClient::Limits saved = small;
    small.maxBodyBytes = 4;
    HttpClient::shared()->setLimits(small);
    get("large", base + "hello.txt");
    HttpClient::shared()->setLimits(saved);
    get("refused", loopback("closed"));
    HttpClient::Limits quick = saved;
    // Short enough for the silent server's timeout to arrive well inside the 8000 ms that tick
    // waits.
    quick.totalTimeout = std::chrono::milliseconds(600);
    HttpClient::shared()->setLimits(quick);
    get("silent", loopback("silent"));
    // Put back for the requests that follow. The upper case one edits base in place, so it must
    // stay the last to use it.
    HttpClient::shared()->setLimits(saved);
    get("directory", "file:///assets");
    get("upper case", base.replace(0, 4, "HTTP") + "hello.txt");

    startAudio();

    // Texts: the font files are handed to the browser here and load asynchronously.
    check(FontRasterizer::shared()->addFontConfigFile("/assets/fonts.conf"), "fonts.conf is read");
    check(FontRasterizer::shared()->addFontConfigFile("/assets/fonts.conf"), "reading it again is harmless");
    check(!FontRasterizer::shared()->addFontConfigFile("/assets/missing.conf"),
          "a missing rules file is refused");
}

// Called by tick once the fonts are ready or the waiting time is up, since render draws straight
// away with whatever the browser has.
void textChecks() {
    FontRasterizer* fonts = FontRasterizer::shared();
    std::string file = fonts->resolveFontFile("Arial");
    check(file.find("Quicksand-Bold.ttf") != std::string::npos, "Arial resolves to Quicksand Bold: " + file);

    // Against the desktop rasterizer's pictures of the same requests (SDL_ttf through fontconfig,
    // with the same fonts.conf and font files): the same size, the ink in the same place, and
    // alpha close pixel by pixel (two renderers antialias a little differently).
    std::vector<webtest::TextCase> cases = webtest::textCases();
    for (const webtest::TextCase& c : cases) {
        Image image = fonts->render(c.request);
        std::optional<Image> desktop = Image::load(std::string("/assets/reference/") + c.name + ".png");
        std::string what = std::string("text \"") + c.name + "\" ";
        if (!desktop) {
            check(false, what + "has a desktop picture to compare with");
            // A case without a reference counts as one failure, and the next case is still tried.
            continue;
        }
        auto [inkX, inkY] = inkCentre(image);
        auto [deskX, deskY] = inkCentre(*desktop);
        std::printf("text %s: %d x %d, ink centre %.2f %.2f (desktop: %d x %d, %.2f %.2f)\n", c.name,
                    image.width, image.height, inkX, inkY, desktop->width, desktop->height, deskX, deskY);
        check(allWhite(image), what + "is white with alpha");
        // The sizes must agree before the pixels are compared: the loop below uses one index for
        // both buffers and takes its end from the page's picture.
        if (image.width != desktop->width || image.height != desktop->height) {
            check(false, what + "has the desktop's size");
            continue;
        }
        // The centres may differ by one pixel along each axis, enough for different antialiasing
        // but not for a shifted line.
        check(std::abs(inkX - deskX) <= 1.0 && std::abs(inkY - deskY) <= 1.0,
              what + "sits where the desktop puts it (baseline, alignment)");
        double sum = 0;
        int far = 0;
        // Only alpha is compared, as the colour was already found to be white. A difference runs
        // from 0 to 255, and one above 64 counts as far off.
        for (size_t i = 3; i < image.rgba.size(); i += 4) {
            int d = std::abs(int(image.rgba[i]) - int(desktop->rgba[i]));
            sum += d;
            far += d > 64;
        }
        size_t pixels = image.rgba.size() / 4;
        // The mean catches a slight difference spread over the picture, the share catches a strong
        // one in a few places. In a picture of 100 x 30, or 3000 pixels, up to 60 may be far off.
        double mean = sum / double(pixels), farShare = double(far) / double(pixels);
        std::printf("text %s: mean alpha difference %.2f, %.2f %% of pixels differ by over 64\n", c.name,
                    mean, farShare * 100);
        check(mean <= 8 && farShare <= 0.02, what + "matches the desktop's pixels");
    }
    // The index is a position in textCases counted from 0, so inserting a case before "fixed-box"
    // would make this test another text.
    Image box = fonts->render(cases[5].request); // "OK", right and bottom in 120 x 80
    // Right and bottom aligned: the left column and the top row stay clear.
    bool leftClear = true, topClear = true;
    for (int y = 0; y < box.height; ++y)
        leftClear = leftClear && box.pixel(0, y)[3] == 0;
    for (int x = 0; x < box.width; ++x)
        topClear = topClear && box.pixel(x, 0)[3] == 0;
    // The coverage test keeps a blank picture, whose edges are clear as well, from passing.
    check(leftClear && topClear && coverage(box) > 0, "right and bottom alignment");
    TextRequest empty = cases[0].request;
    empty.text.clear();
    check(fonts->render(empty).empty(), "an empty text is an empty picture");
}

// Each check looks at called first, so a request that never came back fails by name. tick calls
// this when nothing is pending or the waiting time is up.
void httpChecks() {
    const Answer& hello = s_answers["hello"];
    // rfind with position 0 can match only at the start, so this tests for a prefix and allows for
    // more text after it, such as a line end.
    check(hello.called && hello.error == HttpResponse::Error::None && hello.status == 200 &&
              hello.body.rfind("hello from the loopback server", 0) == 0,
          "fetch of a served file: status " + std::to_string(hello.status) + " " + hello.text);
    const Answer& missing = s_answers["missing"];
    check(missing.called && missing.error == HttpResponse::Error::HttpStatus && missing.status == 404,
          "a missing file is HTTP status 404 (" + missing.text + ")");
    const Answer& file = s_answers["file"];
    // A file URL is judged by its error and content; its status is left out.
    check(file.called && file.error == HttpResponse::Error::None &&
              file.body.find("<fontconfig>") != std::string::npos,
          "a file URL reads the packed files");
    const Answer& ftp = s_answers["ftp"];
    check(ftp.called && ftp.error == HttpResponse::Error::Unsupported, "ftp is refused (" + ftp.text + ")");
    const Answer& large = s_answers["large"];
    check(large.called && large.error == HttpResponse::Error::TooLarge,
          "a body over the limit fails (" + large.text + ")");
    const Answer& refused = s_answers["refused"];
    check(refused.called && refused.error == HttpResponse::Error::Connect,
          "a refused connection fails to connect (" + refused.text + ")");
    const Answer& silent = s_answers["silent"];
    check(silent.called && silent.error == HttpResponse::Error::Timeout,
          "a server that never answers times out (" + silent.text + ")");
    const Answer& directory = s_answers["directory"];
    check(directory.called && directory.error == HttpResponse::Error::FileRead,
          "a file URL of a directory is refused (" + directory.text + ")");
    const Answer& upper = s_answers["upper case"];
    check(upper.called && upper.error == HttpResponse::Error::None, "the scheme's case does not matter");
    // Fails if tick ran out of time with a request still open.
    check(HttpClient::shared()->pendingCount() == 0, "nothing is left pending");
}

void audioChecks() {
    check(s_audio->isEffectLoaded("/assets/se00.ogg"), "the Ogg effect decoded");
    check(!s_audio->isEffectLoaded("/assets/broken.ogg"), "a file that is not Ogg stops counting as loaded");
    check(s_audio->playEffect("/assets/broken.ogg", false) == -1, "and does not play");
    // The broken file gave -1 above, so 0 and up are real channels.
    int channel = s_audio->playEffect("/assets/se00.ogg", false);
    check(channel >= 0, "the effect plays");
    check(s_audio->isAnyEffectPlaying(), "an effect is playing");
    // No frame passes between starting, stopping and asking, so the backend must update its state
    // within the call itself.
    s_audio->stopAllEffects();
    check(!s_audio->isAnyEffectPlaying(), "stopping all effects stops it");
    check(s_audio->playMusic("/assets/se01.ogg", true), "music starts");
    check(s_audio->isMusicPlaying(), "music is playing");
    s_audio->stopMusic();
    check(!s_audio->isMusicPlaying(), "music stops");
    check(!s_audio->playMusic("/assets/missing.ogg", false), "missing music does not start");
    // Comes last because the checks above still play the effect.
    s_audio->unloadAllEffects();
    check(!s_audio->isEffectLoaded("/assets/se00.ogg"), "unloading forgets the effect");
}

// Runs once a frame. Completions are delivered first, so the callbacks have filled s_answers
// before the pending count is looked at.
void tick() {
    ++s_frame;
    double now = emscripten_get_now();
    HttpClient::dispatchPendingCompletions();
    AutoreleasePool::shared().drain();
    if (s_step == 0) {
        s_start = now;
        startChecks();
        s_step = 1;
        // Returning to the browser is what lets requests, fonts and decoding make progress;
        // waiting in a loop here would stall them.
        return;
    }
    if (s_step == 1) {
        bool answered = HttpClient::shared()->pendingCount() == 0;
        // Decoding is asynchronous too: give it a moment (the broken file fails quickly).
        bool decoded = !s_audio || !s_audio->isEffectLoaded("/assets/broken.ogg");
        // Static, so each milestone is printed once, on the first frame that sees it, though note
        // is called every frame.
        static bool fontsSeen = false, answersSeen = false, decodedSeen = false;
        auto note = [&](bool now_, bool& seen, const char* what) {
            if (now_ && !seen) std::printf("%s after %.0f ms\n", what, now - s_start);
            seen = seen || now_;
        };
        note(WebFontRasterizer::fontsReady(), fontsSeen, "fonts ready");
        note(answered, answersSeen, "every HTTP answer in");
        note(decoded, decodedSeen, "the broken sound refused");
        // Goes on when all three are ready or after 8000 ms. With fonts at 300 ms, answers at 700
        // and the refused sound at 400, the checks start on the first frame after 700. After the
        // limit they run anyway, so the page names what is missing instead of hanging.
        if ((!WebFontRasterizer::fontsReady() || !answered || !decoded) && now - s_start < 8000) return;
        check(WebFontRasterizer::fontsReady(), "the fonts loaded");
        std::printf("waited %.0f ms for fonts, answers and decoding\n", now - s_start);
        textChecks();
        httpChecks();
        if (s_audio) audioChecks();
        // Printed after all the checks, because the reader of the console takes this line as the
        // end.
        std::printf("PENNOW-BACKENDS %s (%d failed)\n", s_failures ? "fail" : "pass", s_failures);
        page_finish(s_failures == 0);
        s_step = 2;
        // Without this, tick would go on being called each frame with nothing left to do.
        emscripten_cancel_main_loop();
    }
}

} // namespace

int main() {
    // A rate of 0 ties tick to the browser's animation frames. The last 0 makes this call return,
    // so main ends while tick keeps being called.
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}
