// Lasting storage for a browser page: a folder of emscripten's in-memory file system kept in
// IndexedDB (IDBFS). The folder is filled from the database before the game starts, and copied
// back after every save, so a closed tab loses nothing that was saved. One tab of a browser
// profile owns the folder at a time (a Web Lock); the others wait, and never write it.
#pragma once

#include <functional>
#include <string>

namespace engine {

class WebStorage {
public:
    // Takes the folder's lock (waiting while another tab holds it; the page's `pennowNotice` says
    // so), then mounts `folder` and fills it from the database; `ready(ok)` runs once that is done
    // (false: nothing could be read or will be kept, the folder starts empty and the game runs).
    static void mount(const std::string& folder, std::function<void(bool ok)> ready);
    // Another tab asks for the folder: `handler` saves what is to be kept, then calls release().
    // Without a handler the folder is released at once.
    static void onHandOver(std::function<void()> handler);
    // The lock was taken by another tab (this one did not answer): `handler` stops the game.
    static void onTaken(std::function<void()> handler);
    // Copies the folder a last time, then stops writing and hands the lock over.
    static void release();
    // Copies the folder to the database, once the current task is done. A copy asked for while
    // one runs follows it, so the last state always lands.
    static void persist();
    // The same, started before this call returns: for a page being closed, which runs no later
    // task.
    static void persistNow();
    // A file of the folder (the save store) that must outlive a page closed right after it was
    // written: closing also copies it to localStorage, which writes at once, and the next start
    // takes that copy when it is newer than the database's.
    static void keepOnClose(const std::string& file);
    // Copies that completed, and the ones that failed (for tests and the console).
    static int completedCopies();
    static int failedCopies();
};

} // namespace engine
