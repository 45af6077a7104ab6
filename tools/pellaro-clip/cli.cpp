#include "cli.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "songs/import/ClipCheck.h"
#include "songs/import/ClipWriter.h"
#include "engine/core/files.h"
#include "songs/import/MidiReader.h"
#include "note_list.h"
#include "songs/MidiFile.h"

namespace clip_tool {

namespace {

constexpr const char* kUsage =
    "usage: pellaro-clip encode INPUT -o OUTPUT [--melody TRACK]\n"
    "       pellaro-clip decode CLIP\n"
    "       pellaro-clip check CLIP\n"
    "\n"
    "encode  INPUT is a Standard MIDI File (format 0 or 1) or a note list (see decode);\n"
    "        TRACK (from 0) picks the melody among the input's tracks: MIDI format 1 counts\n"
    "        its MTrk chunks, format 0 its channels (0 = channel 1), a note list its 'track'\n"
    "        lines. Default: the first track with notes.\n"
    "decode  prints the clip as a note list, which encode reads back.\n"
    "check   says whether the game can play the clip, and if not, why. Exit 0 when playable,\n"
    "        1 when not.\n"
    "Exit 2: bad arguments, or an input that cannot be read or parsed.\n";

std::string absolute(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// The whole file, or a message saying why not.
std::optional<std::string> readInput(const std::string& path, std::ostream& err) {
    const std::string full = absolute(path);
    std::error_code ec;
    if (!std::filesystem::exists(full, ec)) {
        err << "pellaro-clip: " << path << ": no such file\n";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(full, ec)) {
        err << "pellaro-clip: " << path << ": is a directory\n";
        return std::nullopt;
    }
    auto data = engine::FileUtils::getInstance()->getDataFromFile(full);
    if (!data) err << "pellaro-clip: " << path << ": cannot be read\n";
    return data;
}

int usageError(std::ostream& err, const std::string& what) {
    err << "pellaro-clip: " << what << "\n" << kUsage;
    return kExitError;
}

void printReport(const CheckReport& r, std::ostream& out, const char* indent) {
    constexpr size_t kShown = 20;
    for (size_t i = 0; i < r.faults.size() && i < kShown; ++i) out << indent << r.faults[i] << "\n";
    if (r.faults.size() > kShown) out << indent << "(and " << r.faults.size() - kShown << " more)\n";
}

int encode(const std::string& input, const std::string& output, std::optional<int> melody, std::ostream& out,
           std::ostream& err) {
    auto data = readInput(input, err);
    if (!data) return kExitError;
    InputSong song;
    std::string error;
    const bool midi = looksLikeMidi(*data);
    if (!(midi ? readMidi(*data, song, error) : readNoteList(*data, song, error))) {
        err << "pellaro-clip: " << input << ": " << error << "\n";
        return kExitError;
    }
    EncodedClip clip;
    if (!encodeClip(song, melody, clip, error)) {
        err << "pellaro-clip: " << input << ": " << error << "\n";
        return kExitError;
    }
    if (!engine::FileUtils::getInstance()->writeFileAtomic(absolute(output), clip.text)) {
        err << "pellaro-clip: cannot write " << output << "\n";
        return kExitError;
    }
    size_t notes = 0;
    for (const ClipTrack& t : clip.tracks) notes += t.notes.size();
    out << "wrote " << output << ": " << clip.tracks.size() << " track(s), " << notes << " note(s)\n";
    const CheckReport report = checkClip(clip.text);
    if (!report.playable()) {
        err << "pellaro-clip: warning: " << output << " is not playable:\n";
        printReport(report, err, "  ");
    }
    return kExitOk;
}

int decode(const std::string& path, std::ostream& out, std::ostream& err) {
    auto data = readInput(path, err);
    if (!data) return kExitError;
    MidiFile clip;
    clip.parse(*data);
    const std::string header = data->substr(0, data->find('\n'));
    out << formatNoteList(clip, "pellaro-clip decode of " + path + " (header " + header + ")");
    return kExitOk;
}

int check(const std::string& path, std::ostream& out, std::ostream& err) {
    auto data = readInput(path, err);
    if (!data) return kExitError;
    const CheckReport r = checkClip(*data);
    for (const std::string& w : r.warnings) out << path << ": warning: " << w << "\n";
    if (!r.playable()) {
        out << path << ": not playable:\n";
        printReport(r, out, "  ");
        return kExitUnplayable;
    }
    char length[32];
    std::snprintf(length, sizeof length, "%.1f", r.lengthSeconds);
    out << path << ": playable: " << r.tracks << " track(s), " << r.melodyNotes << " melody note(s), "
        << r.mainTiles << " main tile(s), " << length << " s\n";
    return kExitOk;
}

}  // namespace

int runClipTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usageError(err, "no command");
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return kExitOk;
    }
    std::vector<std::string> positional;
    std::optional<std::string> output;
    std::optional<int> melody;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output" || a == "--melody") {
            if (i + 1 >= args.size()) return usageError(err, a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--melody") {
                int n = -1;
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                if (ec != std::errc() || p != v.data() + v.size() || n < 0)
                    return usageError(err, "--melody takes a track number from 0, not '" + v + "'");
                melody = n;
            } else {
                output = v;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError(err, "unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (command == "encode") {
        if (positional.size() != 1) return usageError(err, "encode takes one INPUT");
        if (!output) return usageError(err, "encode needs -o OUTPUT");
        return encode(positional[0], *output, melody, out, err);
    }
    if (command == "decode" || command == "check") {
        if (positional.size() != 1) return usageError(err, command + " takes one CLIP");
        if (output || melody) return usageError(err, command + " takes no options");
        return command == "decode" ? decode(positional[0], out, err) : check(positional[0], out, err);
    }
    return usageError(err, "unknown command '" + command + "'");
}

}  // namespace clip_tool
