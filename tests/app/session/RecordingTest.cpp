// The recording's text: what the writer takes reads back as the same frames, frame times and
// commands; the ring keeps its last seconds and says when it dropped the start; the text a signal
// handler writes is the same as the one in memory; and every kind of bad line is refused with its
// line number.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "app/session/Recording.h"
#include "engine/input/InputEvents.h"

namespace {

using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

// Drives RecordingWriter the way a run does: the header and store first, then for each frame
// BeginFrame, its inputs and commands, and EndInputs with the frame time. The text it gives goes
// through ParseRecording, and the results are compared exactly, floats and doubles included. The
// sample header and store therefore hold values that are easily lost, such as the largest 64-bit
// seed. Hand-written recordings cover what the writer would not produce, each with the error and
// line number it must give.
RecordingHeader Header() {
    RecordingHeader h;
    h.build = "b1";
    h.seed = 18446744073709551615ull;
    h.scene = "game";
    h.platform = "desktop";
    h.screenWidth = 540.0f;
    h.screenHeight = 960.5f;
    h.developer = true;
    return h;
}

// One entry of each kind, with text that could break a line format: quotes in a key, and a
// newline, quotes and a # in a value. 0.1f has no exact binary form, so it tests that enough
// digits are written.
std::vector<engine::StoreEntry> Store() {
    engine::StoreEntry i{"level", engine::StoreKind::Int, -7, 0.0f, ""};
    engine::StoreEntry f{"volume \"music\"", engine::StoreKind::Float, 0, 0.1f, ""};
    engine::StoreEntry s{"name", engine::StoreKind::String, 0, 0.0f, "a b\n\"c\" # not a comment"};
    return {i, f, s};
}

// What the descriptor's file holds, read back from the start.
std::string WrittenThroughFd(const RecordingWriter& writer) {
    std::FILE* file = std::tmpfile();
    EXPECT_TRUE(writer.WriteTo(fileno(file)));
    // Writing through the descriptor left the file position at the end, so reading needs it back
    // at the start.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

TEST(Recording, WhatIsWrittenReadsBackFrameForFrame) {
    RecordingWriter writer;
    writer.SetHeader(Header(), Store());
    // Holds repeats, changes and a return to an earlier value. 0.1 + 0.2 is not the double 0.3 but
    // 0.30000000000000004, which survives only when written with 17 digits.
    const double dts[] = {0.016712, 0.016712, 0.0171, 0.1 + 0.2, 0.0171, 0.0171};
    for (int64_t frame = 1; frame <= 6; ++frame) {
        writer.BeginFrame(frame);
        // Frames 1, 3 and 5 get no input, so the reader has to place the others by their frame
        // numbers and not by counting lines.
        if (frame == 2) {
            writer.Input({.kind = Kind::Down, .x = 100.33333f, .y = 1e-7f});
            writer.Input({.kind = Kind::Key, .key = "Escape"});
            writer.Input({.kind = Kind::Key, .key = "two words"}); // not a platform's key: left out
        }
        if (frame == 4) {
            writer.Input({.kind = Kind::Focus, .focused = false});
            writer.Input({.kind = Kind::Screen, .x = 800.0f, .y = 600.0f});
            ScriptCommand dump;
            dump.op = ScriptOp::Dump;
            dump.name = "Level Root";
            writer.Command(dump);
            writer.Input({.kind = Kind::ButtonDown, .button = 1});
        }
        if (frame == 6) writer.Input({.kind = Kind::Cancel});
        // Closes the frame with the time it is stepped by, after the inputs that belong to it.
        writer.EndInputs(dts[frame - 1]);
    }
    const std::string text = writer.Text();
    EXPECT_EQ(WrittenThroughFd(writer), text);

    const RecordingParse parsed = ParseRecording(text);
    ASSERT_TRUE(parsed.ok) << parsed.error << "\n" << text;
    const Recording& r = parsed.recording;
    EXPECT_EQ(r.header.build, "b1");
    EXPECT_EQ(r.header.seed, 18446744073709551615ull);
    EXPECT_EQ(r.header.scene, "game");
    EXPECT_EQ(r.header.screenHeight, 960.5f);
    EXPECT_TRUE(r.header.developer);
    ASSERT_EQ(r.store.size(), 3u);
    EXPECT_EQ(r.store[1].key, "volume \"music\"");
    EXPECT_EQ(r.store[1].floatValue, 0.1f);
    EXPECT_EQ(r.store[2].stringValue, "a b\n\"c\" # not a comment");
    EXPECT_EQ(r.lastFrame, 6);
    // Every frame's time, the repeated ones included, is the very double the run stepped on.
    double dt = 0.0;
    for (int64_t frame = 1; frame <= 6; ++frame) {
        // A frame without an entry keeps the time of the frame before, so dt lives outside the
        // loop and carries over.
        if (auto it = r.frameTimes.find(frame); it != r.frameTimes.end()) dt = it->second;
        EXPECT_EQ(dt, dts[frame - 1]) << "frame " << frame;
    }
    // Two from frame 2, four from frame 4 and one from frame 6; the key with a space in it is the
    // one that is missing.
    ASSERT_EQ(r.commands.size(), 7u) << text;
    // A pointer press read from a recording becomes DownAt, whose x and y are the very floats the
    // writer was given.
    EXPECT_EQ(r.commands[0].op, ScriptOp::DownAt);
    EXPECT_EQ(r.commands[0].x, 100.33333f);
    EXPECT_EQ(r.commands[0].y, 1e-7f);
    EXPECT_EQ(r.commands[1].name, "Escape");
    EXPECT_EQ(r.commands[2].op, ScriptOp::Focus);
    EXPECT_EQ(r.commands[3].op, ScriptOp::Screen);
    EXPECT_EQ(r.commands[4].name, "Level Root");
    EXPECT_EQ(r.commands[5].op, ScriptOp::ButtonDown);
    EXPECT_EQ(r.commands[6].op, ScriptOp::Cancel);
    EXPECT_EQ(r.commands[6].frame, 6);
}

// The system the run saw: its languages (any bytes kept exactly) and its reduced-motion preference
// at the start and as it changed; a recording without them (every recording before they were kept)
// reads as no wish and no reduced motion.
TEST(Recording, TheSystemsLanguagesAndReducedMotionReadBack) {
    RecordingHeader h = Header();
    // The last tag holds the characters with a meaning in the header: the space that parts fields,
    // the comma that parts tags and the percent sign of the escapes themselves. They come out as
    // %20, %2C and %25, while - and _ stay as they are.
    h.languages = {"de-DE", "pt_BR", "x y,z%#"};
    h.reducedMotion = true;
    RecordingWriter writer;
    writer.SetHeader(h, {});
    for (int64_t frame = 1; frame <= 3; ++frame) {
        writer.BeginFrame(frame);
        if (frame == 2) {
            ScriptCommand motion;
            // reduced is left at its default, which reads back as false below: the system stops
            // asking in frame 2.
            motion.op = ScriptOp::Motion;
            writer.Command(motion); // off
        }
        writer.EndInputs(0.02);
    }
    const std::string text = writer.Text();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "tetherblade-replay 1 build b1 seed 18446744073709551615 scene game platform desktop screen "
              "540 960.5 dev 1 languages de-DE,pt_BR,x%20y%2Cz%25%23 motion reduced");
    const RecordingParse parsed = ParseRecording(text);
    ASSERT_TRUE(parsed.ok) << parsed.error << "\n" << text;
    EXPECT_EQ(parsed.recording.header.languages, h.languages);
    EXPECT_TRUE(parsed.recording.header.reducedMotion);
    ASSERT_EQ(parsed.recording.commands.size(), 1u) << text;
    EXPECT_EQ(parsed.recording.commands[0].op, ScriptOp::Motion);
    EXPECT_EQ(parsed.recording.commands[0].frame, 2);
    EXPECT_FALSE(parsed.recording.commands[0].reduced);

    // This header ends at dev, yet a motion line among the frames is still understood; the two do
    // not depend on each other.
    const RecordingParse old = ParseRecording(
        "tetherblade-replay 1 build b seed 7 scene game platform desktop screen 540 960 dev 0\n"
        "1 dt 0.016\n2 motion reduced\n3 end\n");
    ASSERT_TRUE(old.ok) << old.error;
    EXPECT_TRUE(old.recording.header.languages.empty());
    EXPECT_FALSE(old.recording.header.reducedMotion);
    ASSERT_EQ(old.recording.commands.size(), 1u);
    EXPECT_TRUE(old.recording.commands[0].reduced);

    // What the run was not told is not written: the header reads as it always did.
    RecordingWriter plain;
    plain.SetHeader(Header(), {});
    EXPECT_EQ(plain.Text().substr(0, plain.Text().find('\n')),
              "tetherblade-replay 1 build b1 seed 18446744073709551615 scene game platform desktop screen "
              "540 960.5 dev 1");
}

TEST(Recording, AFixedFrameTimeCostsOneLine) {
    RecordingWriter writer;
    writer.SetHeader(Header(), {});
    for (int64_t frame = 1; frame <= 3600; ++frame) {
        writer.BeginFrame(frame);
        writer.EndInputs(1.0 / 60.0);
    }
    const std::string text = writer.Text();
    // Equal frame times join into a single run, written as the value, a star and the count, so
    // 3600 frames take one line and the end line gives the last frame. The header is skipped by
    // starting after the first newline.
    EXPECT_EQ(text.substr(text.find('\n') + 1), "1 dt 0.016666666666666666*3600\n3600 end\n");
}

TEST(Recording, TheRingKeepsItsLastSecondsAndSaysWhereItStarts) {
    RecordingWriter ring(10.0, 1u << 20);
    ring.SetHeader(Header(), {});
    const int64_t frames = 60 * 60; // a minute at 60 frames a second, a move every frame
    for (int64_t frame = 1; frame <= frames; ++frame) {
        ring.BeginFrame(frame);
        // A new position and a frame time that alternates leave nothing to join into runs, so
        // every frame adds text and the ring is made to drop its start.
        ring.Input({.kind = Kind::Move, .x = static_cast<float>(frame % 540) + 0.25f, .y = 480.0f});
        ring.EndInputs(frame % 2 ? 0.016 : 0.017);
    }
    EXPECT_GT(ring.firstFrame(), 1);
    // With 3600 frames the first one kept must be no later than 3000; together with the check
    // above, it lies from 2 to 3000.
    EXPECT_LE(ring.firstFrame(), frames - 10 * 60); // at least the last ten seconds
    const std::string text = ring.Text();
    EXPECT_EQ(WrittenThroughFd(ring), text);
    EXPECT_NE(text.find("from " + std::to_string(ring.firstFrame()) + "\n"), std::string::npos);
    // The kept part starts with its frame time.
    EXPECT_NE(text.find("\n" + std::to_string(ring.firstFrame()) + " dt "), std::string::npos);
    const RecordingParse parsed = ParseRecording(text);
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find("replay:2: the recording starts at frame"), std::string::npos)
        << parsed.error;
}

// name only labels a failure, while error is the start of the expected message, line number
// included.
struct BadCase {
    const char* name;
    std::string text;
    std::string error;
};

const std::string kHead =
    "tetherblade-replay 1 build b seed 1 scene game platform web screen 540 960 dev 0\n";

TEST(Recording, BadLinesAreRefusedWithTheirLineNumber) {
    const BadCase cases[] = {
        {"empty", "", "replay:1: empty file"},
        {"garbage first line", "\x01\x02garbage\n1 dt 0.1\n1 end\n", "replay:1: not a recording"},
        {"script, not a recording", "1 down 0.5 0.5\n", "replay:1: not a recording"},
        {"other format", "tetherblade-replay 9 build b\n", "replay:1: format 9"},
        {"header field missing",
         "tetherblade-replay 1 build b seed 1 scene game platform web dev 0\n1 dt 1\n1 end\n",
         "replay:1: the header has no screen"},
        {"bad seed", "tetherblade-replay 1 build b seed -1 scene game platform web screen 5 5 dev 0\n",
         "replay:1: seed takes"},
        {"truncated", kHead + "1 dt 0.016\n2 d 10 10\n", "replay:4: the recording is cut short"},
        {"cut mid-line", kHead + "1 dt 0.016\n2 d 10\n", "replay:3: d takes 2 arguments, got 1"},
        {"reordered", kHead + "1 dt 0.016\n5 u\n3 u\n9 end\n", "replay:4: frame 3 comes after frame 5"},
        {"no frame time first", kHead + "1 u\n2 end\n", "replay:2: frame 1 must begin with its frame time"},
        {"bad frame time", kHead + "1 dt 0.016 -1\n2 end\n", "replay:2: dt takes frame times"},
        {"bad repeat", kHead + "1 dt 0.016*0\n2 end\n", "replay:2: dt: \"0.016*0\" repeats"},
        {"frame times overlap", kHead + "1 dt 0.016*5\n3 dt 0.02\n9 end\n",
         "replay:3: frame 3 has a frame time"},
        {"unknown command", kHead + "1 dt 0.016\n2 jump\n3 end\n", "replay:3: unknown command \"jump\""},
        {"bad number", kHead + "1 dt 0.016\n2 m 1e 2\n3 end\n", "replay:3: m: \"1e 2\" is not a pair"},
        {"line after the end", kHead + "1 dt 0.016\n2 end\n3 u\n", "replay:4: a line after the end line"},
        {"stored after frames", kHead + "1 dt 0.016\nstored \"a\" int 1\n2 end\n",
         "replay:3: stored lines come before the frames"},
        {"stored bad int", kHead + "stored \"a\" int 1.5\n1 dt 0.016\n2 end\n",
         "replay:2: stored a: \"1.5\""},
        {"stored unquoted", kHead + "stored a int 1\n1 dt 0.016\n2 end\n", "replay:2: stored takes a key"},
        {"bad focus", kHead + "1 dt 0.016\n1 focus away\n2 end\n",
         "replay:3: focus: expected lost or gained"},
        {"empty language tag",
         "tetherblade-replay 1 build b seed 1 scene game platform web screen 5 5 dev 0 "
         "languages de,,en\n",
         "replay:1: languages takes language tags"},
        {"cut escape in a tag",
         "tetherblade-replay 1 build b seed 1 scene game platform web screen 5 5 dev 0 "
         "languages de%4\n",
         "replay:1: languages takes language tags"},
        {"languages twice",
         "tetherblade-replay 1 build b seed 1 scene game platform web screen 5 5 dev 0 "
         "languages de languages en\n",
         "replay:1: languages given twice"},
        {"bad motion in the header",
         "tetherblade-replay 1 build b seed 1 scene game platform web screen 5 5 "
         "dev 0 motion calm\n",
         "replay:1: motion takes reduced or full"},
        {"bad motion line", kHead + "1 dt 0.016\n2 motion\n3 end\n", "replay:3: motion takes 1 argument"},
        {"unknown motion", kHead + "1 dt 0.016\n2 motion less\n3 end\n",
         "replay:3: motion takes reduced or full"},
        {"control bytes escaped", kHead + "1 dt 0.016\n2 \x1b[2J\n",
         "replay:3: unknown command \"\\x1b[2J\""},
    };
    for (const BadCase& c : cases) {
        const RecordingParse parsed = ParseRecording(c.text);
        EXPECT_FALSE(parsed.ok) << c.name;
        // Matches from the start of the message only, so a case may leave out how it ends.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.name << ": " << parsed.error;
    }
}

} // namespace
