/*
 * Keeps a folder of the in-memory file system in step with IndexedDB. Mount creates the state in
 * Module.zunoProfile and starts the load; both ways of saving share that state's flags, so they
 * don't start overlapping copies.
 */
#include "platform/backends/web/WebProfile.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, zuno_profile_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    Module.zunoProfile = { ready: false, saving: false, again: false };
    try { FS.mkdirTree(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, (err) => {
        if (err) console.warn("The saved preferences could not be read: " + err);
        Module.zunoProfile.ready = true;
    });
});

// Turns 1 after a failed load too, so a browser that denies storage doesn't hold up the start
// forever.
EM_JS(int, zuno_profile_ready, (), {
    return Module.zunoProfile && Module.zunoProfile.ready ? 1 : 0;
});

// Writes during a running copy only set `again`, so three of them lead to one further copy, not
// three. That copy starts from the callback, once `saving` is cleared.
EM_JS(void, zuno_profile_save, (), {
    const profile = Module.zunoProfile;
    if (!profile) return;
    if (profile.saving) { profile.again = true; return; }
    const save = () => {
        profile.saving = true;
        profile.again = false;
        FS.syncfs(false, (err) => {
            profile.saving = false;
            if (err) console.warn("The preferences could not be saved: " + err);
            if (profile.again) save();
        });
    };
    save();
});

// Before the load has ended the folder may lack the stored files, and copying it out then could
// erase them, hence the `ready` test.
EM_JS(void, zuno_profile_save_when_hidden, (), {
    // A phone may end a hidden tab without another word: what is kept goes to IndexedDB first.
    const flush = () => {
        const profile = Module.zunoProfile;
        if (!profile || !profile.ready) return;
        if (profile.saving) { profile.again = true; return; }
        profile.saving = true;
        profile.again = false;
        FS.syncfs(false, (err) => {
            profile.saving = false;
            if (err) console.warn("The saved game could not be kept: " + err);
            if (profile.again) flush();
        });
    };
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") flush(); });
    window.addEventListener("pagehide", flush);
});
// clang-format on

namespace zuno {

void WebProfile::Mount(const std::filesystem::path& folder) { zuno_profile_mount(folder.c_str()); }

bool WebProfile::Ready() { return zuno_profile_ready() != 0; }

void WebProfile::Save() { zuno_profile_save(); }

// Each call adds its own listeners, so one call per page is enough.
void WebProfile::SaveWhenHidden() { zuno_profile_save_when_hidden(); }

} // namespace zuno
