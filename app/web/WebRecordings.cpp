/*
 * Exposes the session's recording to the page as text and keeps copies of it in the browser's
 * localStorage. The page pulls the text: a save, a download or a crash in JavaScript calls back
 * into tb_recording_text(), which asks the ring for its current contents. StartWebRecordings() has
 * to come first, since it sets the ring and builds the Module.tbRec object that the save and list
 * calls use. After the first crash the crash copy stands and ordinary saves stop.
 */
#include "app/web/WebRecordings.h"

#include <emscripten/emscripten.h>

#include <string>

#include "app/session/Recording.h"

namespace {

const RecordingWriter* g_ring = nullptr;
std::string g_text; // the last text handed to the page

} // namespace

// This session's recording as it stands, for the page (a download, a crash, a save).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tb_recording_text() {
    // The pointer handed out stays good only until the next call, which reassigns g_text; the page
    // copies it at once with UTF8ToString. Without a ring the text is empty.
    g_text = g_ring ? g_ring->Text() : std::string();
    return g_text.c_str();
}

// JavaScript bodies below: kept as written.
// clang-format off
// The page's side, in Module.tbRec: names() lists the stored recordings newest first (by the time
// in their names), put() writes one making room from the oldest others, a crash saves the ring
// once under its crash name.
EM_JS(void, tb_recordings_install, (), {
    var P = "tbreplay.", NOTE = "tbreplay:last-crash", S = null, crashed = 0, warned = 0;
    try { S = window.localStorage; } catch (e) {}
    var stamp = function () { return new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15); };
    var key = P + "session-" + stamp() + ".replay";
    var when = function (k) { return k.replace(/^[^0-9]+/, ""); };
    var names = function () {
        var n = [];
        try { for (var i = 0; i < S.length; i++) { var k = S.key(i); if (k && k.startsWith(P)) n.push(k); } } catch (e) {}
        // Names compare from their first digit, so session and crash recordings mix in one order;
        // the time has a fixed width, so text order is time order.
        return n.sort(function (a, b) { return when(a) < when(b) ? 1 : -1; });
    };
    var dropOldest = function (keep) {
        var n = names().filter(function (k) { return k !== keep; });
        if (!n.length) return false;
        S.removeItem(n[n.length - 1]);
        return true;
    };
    var put = function (k, text) {
        try {
            for (;;) {
                // Each failed write frees one other recording and tries again; when none is left
                // the error goes to the outer catch and put() returns false.
                try { S.setItem(k, text); break; } catch (e) { if (!dropOldest(k)) throw e; }
            }
            // The two newest others stay beside k, three in all: with five others stored, the
            // three oldest go.
            names().filter(function (n) { return n !== k; }).slice(2).forEach(function (n) { S.removeItem(n); });
            return true;
        } catch (e) {
            if (!warned++) console.warn("tetherblade: this session's recording (" + text.length + " bytes) does not fit in the browser's storage; the developer menu can still download it while the page is open");
            return false;
        }
    };
    var text = function () { return UTF8ToString(Module._tb_recording_text()); };
    var download = function (file, body) {
        var a = document.createElement("a");
        a.href = URL.createObjectURL(new Blob([body], { type: "text/plain" }));
        a.download = file;
        document.body.appendChild(a);
        a.click();
        a.remove();
        // The address is released late because the browser may still be reading it after the click
        // returns.
        setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    };
    window.tbDownloadRecording = function (file) {
        if (!file) return download(key.slice(P.length), text());
        var body = S && S.getItem(P + file);
        if (body !== null && body !== undefined) download(file, body);
    };
    var crash = function (what) {
        // Only the first error counts, as one failure often sets off more; the raised count also
        // stops save().
        if (crashed++ || !S) return;
        var body;
        try { body = text(); } catch (e) { return; }
        // The session's item goes first, which makes room and avoids storing the same run twice.
        try { S.removeItem(key); } catch (e) {}
        key = P + "crash-" + stamp() + ".replay";
        var file = key.slice(P.length);
        if (!put(key, body)) return;
        // NOTE begins with "tbreplay:" and not "tbreplay.", so names() never lists it and
        // dropOldest() never removes it.
        try { S.setItem(NOTE, file); } catch (e) {}
        console.warn("tetherblade: crashed (" + what + "); the run's recording is kept in this browser as " + file +
                     ": the developer menu downloads it, or tbDownloadRecording(\"" + file + "\") in this console");
    };
    window.addEventListener("error", function (e) { crash(e.message || "error"); });
    window.addEventListener("unhandledrejection", function (e) { crash(String(e.reason)); });
    var abort = Module.onAbort;
    Module.onAbort = function (what) { crash(what); if (abort) abort(what); };
    Module.tbFreeStorage = function () { try { return dropOldest(""); } catch (e) { return false; } };
    Module.tbRec = {
        save: function () { if (!crashed && S) put(key, text()); },
        list: function (shown) {
            var p = document.getElementById("tbRecordings");
            if (p) p.remove();
            if (!shown) return;
            p = document.createElement("div");
            p.id = "tbRecordings";
            p.style.cssText = "position:absolute;left:8px;right:8px;top:8px;z-index:4;padding:8px;border-radius:8px;background:#101820e0;color:#e8eef2;font:14px sans-serif";
            p.textContent = "Recordings ";
            // The empty string stands for the running session: it slices to an empty name, for
            // which tbDownloadRecording() takes the live text instead of a stored item.
            [""].concat(names().filter(function (k) { return k !== key; })).forEach(function (k) {
                var b = document.createElement("button");
                b.textContent = k ? k.slice(P.length) : "this session";
                b.onclick = function () { window.tbDownloadRecording(k.slice(P.length)); };
                p.appendChild(b);
            });
            document.body.appendChild(p);
        }
    };
    try {
        var last = S && S.getItem(NOTE);
        if (last) {
            // Removed before it is reported, so one crash is announced once.
            S.removeItem(NOTE);
            console.warn("tetherblade: the last run crashed; its recording is " + last + " in this browser's storage (the developer menu downloads it, or tbDownloadRecording(\"" + last + "\") in this console)");
        }
    } catch (e) {}
});

EM_JS(void, tb_recordings_save, (), { Module.tbRec.save(); });
EM_JS(void, tb_recordings_list, (int shown), { Module.tbRec.list(shown); });
// clang-format on

void StartWebRecordings(const RecordingWriter* ring) {
    // Set before the install, so a crash handler that fires early already finds the ring.
    g_ring = ring;
    tb_recordings_install();
}

void SaveWebRecording() {
    if (g_ring) tb_recordings_save();
}

void ShowWebRecordings(bool shown) {
    tb_recordings_list(shown ? 1 : 0);
}
