// The web page's recordings. Every page session keeps its recording ring (the whole session with
// ?record) and saves it in the browser's localStorage as the item "tbreplay.session-<time>.replay"
// whenever the page is hidden or left; an uncaught error or an abort saves it as
// "tbreplay.crash-<time>.replay" instead, says on the console how to get it, and leaves a note the
// next start reports. Only the newest three recordings are kept, and never at the expense of the
// game's own items: a recording that does not fit drops the oldest recordings and then gives up,
// and the store drops recordings when it needs their room (Module.tbFreeStorage). While the game's
// developer menu is open the page lists this session and the stored ones for download; from the
// console, tbDownloadRecording(NAME) downloads one (no name: this session as it stands).
#pragma once

class RecordingWriter;

// Installs the page's side (crash handlers, the store's way to make room) and reports the last
// run's crash; ring is what this session records (it must outlive the page).
void StartWebRecordings(const RecordingWriter* ring);
// Saves what the ring holds now.
void SaveWebRecording();
// Shows or hides the download list.
void ShowWebRecordings(bool shown);
