#include "menus/OwnSongImport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/ZOrder.h"
#include "engine/core/director.h"
#include "engine/core/save_health.h"
#include "engine/harness/report.h"
#include "engine/render/label.h"
#include "engine/ui/button.h"
#include "localization/Localization.h"
#include "menus/OwnSongPopups.h"
#include "popups/PopupMessageUI.h"
#include "menus/MusicTab.h"
#include "menus/TopScene.h"
#include "songs/import/OwnSongs.h"

namespace OwnSongImport {

namespace {

constexpr int kPopupZ = ZOrder::kFront;

struct Outcomes {
    std::vector<Outcome> list;
};
std::vector<Outcome>& outcomeList() { return engine::RunReport::instance().state<Outcomes>().list; }

std::vector<std::string>& pendingDrops() {
    static std::vector<std::string> list;
    return list;
}

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The source is kept when the song was accepted; the outcome is recorded either way.
Outcome keep(const std::string& path, songimport::ImportedSong song) {
    Outcome out;
    out.file = fileNameOf(path);
    if (song.refusal == songimport::Refusal::None) {
        OwnSongs store;
        out.id = store.add(song.title, song.melodyName, song.tiles, out.file, song.clipText);
        if (out.id < 0) {
            // The file was fine: the disk (or the folder) is what failed, and the player is told so.
            const int error = store.lastError();
            song.refusal = engine::saves::isDiskFull(error) ? songimport::Refusal::DiskFull : songimport::Refusal::NotSaved;
            song.detail = "the song could not be written to " + store.folder() +
                          (error ? std::string(": ") + std::strerror(error) : std::string());
        }
    }
    song.clipText.clear();
    out.song = std::move(song);
    outcomeList().push_back(out);
    // The music tab lists own songs: the running menu shows the new one at once.
    if (auto* top = dynamic_cast<TopScene*>(engine::Director::getInstance()->getRunningScene()))
        if (MusicTab* music = top->createMusicMenu()) music->refreshOwnSongs();
    return out;
}

void printOutcome(const Outcome& o) {
    if (o.id >= 0) {
        const songimport::ImportedSong& s = o.song;
        std::string melody = s.melodyTrack < 0 ? std::string("the clip's first track")
                                               : "melody track " + std::to_string(s.melodyTrack) +
                                                     (s.melodyName.empty() ? "" : " (" + s.melodyName + ")");
        std::fprintf(stderr, "pellaro-piano: imported %s: \"%s\", %s, %d tiles, id %d\n", o.file.c_str(),
                     s.title.c_str(), melody.c_str(), s.tiles, o.id);
    } else {
        std::fprintf(stderr, "pellaro-piano: refused %s: %s (%s)\n", o.file.c_str(),
                     songimport::refusalText(o.song.refusal), o.song.detail.c_str());
    }
}

void showMessage(engine::Node* scene, const std::string& text) {
    if (!scene) return;
    if (PopupMessageUI* popup = PopupMessageUI::create(text, nullptr)) {
        popup->setName("import.message");
        if (engine::Label* label = popup->getMessageLabel()) {
            label->setMaxLineWidth(PopupMessageUI::kPanelWidth - 140);
            label->setAlignment(engine::TextHAlignment::CENTER);
        }
        scene->addChild(popup, kPopupZ);
    }
}

void showOutcome(engine::Node* scene, const Outcome& o) {
    const std::string text =
        o.id >= 0 ? Localization::getStringFmt("import.done", o.song.title)
                  : o.file + "\n" + Localization::getString(songimport::refusalKey(o.song.refusal));
    // The report says what the player was told.
    if (!outcomeList().empty()) outcomeList().back().message = text;
    showMessage(scene, text);
}

void handleDrop(engine::Node* scene, const std::string& path) {
    auto source = std::make_shared<songimport::ImportSource>(songimport::readSourceFile(path));
    if (source->refusal != songimport::Refusal::None || source->candidates.size() <= 1) {
        showOutcome(scene, keep(path, songimport::buildSong(*source)));
        return;
    }
    MelodyPanel* panel = MelodyPanel::create(source->title, source->candidates, [path, source](int candidate) {
        engine::Node* running = engine::Director::getInstance()->getRunningScene();
        showOutcome(running, keep(path, songimport::buildSong(*source, candidate)));
    }, source->melody);
    if (panel) scene->addChild(panel, kPopupZ);
}

}  // namespace

std::string reportJson() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    auto str = [&w](const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); };
    w.StartArray();
    for (const Outcome& o : outcomeList()) {
        w.StartObject();
        w.Key("file");
        str(o.file);
        w.Key("imported");
        w.Bool(o.id >= 0);
        w.Key("id");
        w.Int(o.id);
        w.Key("title");
        str(o.song.title);
        w.Key("melody");
        w.Int(o.song.melodyTrack);
        w.Key("tiles");
        w.Int(o.song.tiles);
        w.Key("refused");
        str(songimport::refusalKey(o.song.refusal));
        w.Key("message");
        str(o.message);
        w.EndObject();
    }
    w.EndArray();
    return buffer.GetString();
}

Outcome importNow(const std::string& path) {
    const songimport::ImportSource source = songimport::readSourceFile(path);
    Outcome out = keep(path, songimport::buildSong(source));
    printOutcome(out);
    return out;
}

void drop(const std::string& path) {
    auto* top = dynamic_cast<TopScene*>(engine::Director::getInstance()->getRunningScene());
    if (top && top->isRunning()) {
        handleDrop(top, path);
        return;
    }
    pendingDrops().push_back(path);
}

void handlePendingDrops(engine::Node* scene) {
    std::vector<std::string> drops;
    drops.swap(pendingDrops());
    for (const std::string& path : drops) handleDrop(scene, path);
}

const std::vector<Outcome>& outcomes() { return outcomeList(); }

}  // namespace OwnSongImport
