#include "gameplay/TileBoard.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/let_go.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/sliced_sort.h"
#include "gameplay/PianoTile.h"
#include "songs/MidiFile.h"
#include "songs/MidiNote.h"
#include "songs/TileRule.h"

namespace {

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

std::vector<int> noteStarts(const MidiTrack& track) {
    std::vector<int> starts;
    starts.reserve(static_cast<size_t>(track.getNoteCount()));
    for (int i = 0; i < track.getNoteCount(); ++i) starts.push_back(track.getNote(i)->getTick());
    return starts;
}

// The song time from which a tile takes part: a visible tile once its top edge enters the board,
// a hidden one when its note is due.
float comesInAt(const PianoTile* tile) { return tile->isVisibleTile() ? tile->getAppearTime() : tile->getSecond(); }

}  // namespace

// The phase being built: where the walk over the clip's tracks has got to.
struct TileBoard::Build {
    bool goldRush = false;
    int track = 0;
    int note = 0;
    bool trackBegun = false;
    std::vector<songs::MelodyRole> roles;  // the current track's (the melody's)
    PianoTile* previousMain = nullptr;
    PianoTile* firstMain = nullptr;
    int firstMainMs = 0;  // its note's start, for the accompaniment rule
    bool chainFromFirst = false;  // the tiles being made follow on from the first main tile
    float shortestGap = kDefaultGap;  // between two tiles of that chain
    int progressTotal = 0;
    std::vector<PianoTile*> starCandidates;
    std::vector<PianoTile*> tiles;         // retained
    std::vector<std::size_t> trackStarts;  // where each track's tiles begin in `tiles`
    std::vector<float> comesIn;            // each laid-out tile's time of coming into play
    // The tiles put in coming-in order (time, index into `tiles`), a slice a frame.
    struct Earlier {
        bool operator()(const std::pair<float, uint32_t>& a, const std::pair<float, uint32_t>& b) const {
            return a.first < b.first;
        }
    };
    std::optional<engine::SlicedSort<std::pair<float, uint32_t>, Earlier>> order;
    std::vector<PianoTile*> byAppearance;  // the sorted order's tiles, a slice a frame
    // The accompaniment, track by track, then (a slice a frame) in the order it sounds.
    struct EarlierNote {
        bool operator()(const HiddenNote& a, const HiddenNote& b) const { return a.second < b.second; }
    };
    std::vector<HiddenNote> hidden;
    std::size_t hiddenDrawn = 0;  // of them, how many have drawn their lane (see below)
    std::optional<engine::SlicedSort<HiddenNote, EarlierNote>> hiddenOrder;
    bool made = false;
    bool measured = false;  // the speed, the hit line and the stars, once every tile is made
    std::size_t laidOut = 0;
};

TileBoard::TileBoard() {
    _tileListeners.onScore = [this](PianoTile* t, int points) {
        if (_hooks.onScore) _hooks.onScore(t, points);
    };
    _tileListeners.onFailed = [this](PianoTile* t) {
        if (_hooks.onFailed) _hooks.onFailed(t);
    };
}

TileBoard::~TileBoard() {
    if (_build) {
        for (PianoTile* tile : _build->tiles) tile->release();
    }
    for (PianoTile* tile : _tiles) tile->release();
    for (PianoTile* tile : _toRelease) tile->release();
    // A long song's lists are megabytes: given back off the frame that drops the board.
    engine::let_go::storageOf(_tiles);
    engine::let_go::storageOf(_toRelease);
    engine::let_go::storageOf(_byAppearance);
}

void TileBoard::begin(const MidiFile* clip, bool goldRush) {
    if (_build) {
        for (PianoTile* tile : _build->tiles) tile->release();
    }
    _build = std::make_unique<Build>();
    _build->goldRush = goldRush;
    _goldRush = goldRush;
    _clip = goldRush ? nullptr : clip;
    _tailTile = nullptr;
    _lastHiddenStart = 0.f;
}

void TileBoard::makeTile(Build& b, const MidiTrack* track, bool visible) {
    const int i = b.note++;
    const songs::MelodyRole role = b.roles.empty() ? songs::MelodyRole::Main : b.roles[static_cast<size_t>(i)];
    if (role == songs::MelodyRole::Dropped) return;
    if (!visible) {
        // The accompaniment is notes, not tiles: heard from the first main tile on.
        const MidiNote* note = track->getNote(i);
        if (!b.firstMain || !songs::isAccompanimentHeard(note->getTick(), b.firstMainMs)) return;
        _lastHiddenStart = std::max(_lastHiddenStart, note->getSecond());
        b.hidden.push_back({note->getSecond(), note->getVelocity(), note->getKey()});
        return;
    }
    PianoTile* tile;
    if (b.goldRush) {
        MidiNote goldNote;
        goldNote.setKey(0);
        goldNote.setSecond(kGoldGap * static_cast<float>(i));
        goldNote.setDurationSecond(kGoldGap);
        goldNote.setVelocity(1.0f);
        tile = PianoTile::create(goldNote, true, &_clock);
        if (tile) tile->setGoldRush();
    } else {
        tile = PianoTile::create(*track->getNote(i), visible, &_clock);
    }
    if (!tile) return;
    if (!b.firstMain) {
        b.firstMain = tile;
        b.firstMainMs = track ? track->getNote(i)->getTick() : 0;
        b.chainFromFirst = true;
    }
    // Held by the build, then by the board's list: a tile is on the board node only while it is live.
    const bool chord = b.previousMain && role == songs::MelodyRole::Chord;
    tile->setListeners(&_tileListeners);
    ++b.progressTotal;
    if (chord) {
        b.previousMain->addLinkedTile(tile);
        return;
    }
    if (b.previousMain) {
        b.previousMain->setNext(tile);
        tile->setPrev(b.previousMain);
        // The shortest gap of the chain from the first main tile, which sets the board's speed:
        // kept as the tiles are made, not walked through a hundred thousand tiles in one frame.
        if (b.chainFromFirst) b.shortestGap = std::min(b.shortestGap, tile->getSecond() - b.previousMain->getSecond());
    }
    tile->retain();
    b.tiles.push_back(tile);
    b.previousMain = tile;
    _tailTile = tile;
    if (!b.goldRush) b.starCandidates.push_back(tile);
}

bool TileBoard::build(std::size_t notes, std::size_t layouts, std::size_t ordering) {
    if (!_build) return true;
    std::size_t budget = notes;
    Build& b = *_build;
    const int trackCount = b.goldRush ? 1 : (_clip ? _clip->getTrackCount() : 0);
    while (!b.made && budget > 0) {
        if (b.track >= trackCount) {
            b.made = true;
            break;
        }
        const MidiTrack* track = b.goldRush ? nullptr : _clip->getTrack(b.track);
        const bool visible = b.track == 0 || b.goldRush;
        const int noteCount = b.goldRush ? kGoldTiles : track->getNoteCount();
        if (!b.trackBegun) {
            b.trackBegun = true;
            b.previousMain = nullptr;
            b.chainFromFirst = false;  // a later track's tiles are not on the first tile's chain
            b.trackStarts.push_back(b.tiles.size());
            // Gold tiles are all main tiles; the melody's notes take the song rule's roles.
            b.roles = b.goldRush || !visible ? std::vector<songs::MelodyRole>() : songs::melodyRoles(noteStarts(*track));
        }
        for (; b.note < noteCount && budget > 0; --budget) makeTile(b, track, visible);
        if (b.note >= noteCount) {
            ++b.track;
            b.note = 0;
            b.trackBegun = false;
        }
    }
    if (!b.made) return false;

    if (!b.measured) {
        b.measured = true;
        // Every tile is made: the speed, the hit line and the stars, which their layout needs.
        if (_hooks.onMeasured) _hooks.onMeasured(b.progressTotal);
        const engine::Size visibleSize = engine::Director::getInstance()->getVisibleSize();
        PianoTile::_perfectPosY = kHitLineRatio * visibleSize.height;

        const float gap = b.shortestGap;
        PianoTile::_speed = gap < 1.0f ? kBaseSpeed / gap : kBaseSpeed;

        const int n = static_cast<int>(b.starCandidates.size());
        const int k = n / 3;
        if (k >= 1) {
            b.starCandidates[k - 1]->setStart(1);
            b.starCandidates[2 * k - 1]->setStart(2);
            b.starCandidates[n - 1]->setStart(3);
        }
        if (layouts != kAll) return false;  // a walk of every tile
    }
    // Laid out in slices too; a layout costs a fraction of a making.
    const std::size_t end = b.laidOut + std::min(layouts, b.tiles.size() - b.laidOut);
    b.comesIn.reserve(b.tiles.size());
    for (; b.laidOut < end; ++b.laidOut) {
        PianoTile* tile = b.tiles[b.laidOut];
        tile->normalize();
        tile->updatePosX();
        b.comesIn.push_back(comesInAt(tile));
    }
    if (b.laidOut < b.tiles.size()) return false;
    // Each accompaniment note draws a lane it never uses, as its tile did when the accompaniment
    // was tiles: the draws after it (the gold rush's lanes) stay those the kept replays recorded.
    if (!b.hiddenOrder) {  // (the notes move to their sort once drawn)
        const std::size_t drawn = b.hiddenDrawn + std::min(layouts, b.hidden.size() - b.hiddenDrawn);
        for (; b.hiddenDrawn < drawn; ++b.hiddenDrawn) (void)engine::random::uniformInt(1, 4);
        if (b.hiddenDrawn < b.hidden.size()) return false;
    }
    // In the order they come into play: by that time, the earlier track first among equals
    // (the tiles are listed track by track), as one stable sort of them all would put them.
    if (!b.order) {
        std::vector<std::pair<float, uint32_t>> entries;
        entries.reserve(b.tiles.size());
        for (std::size_t i = 0; i < b.tiles.size(); ++i) entries.emplace_back(b.comesIn[i], static_cast<uint32_t>(i));
        b.order.emplace(std::move(entries), Build::Earlier{});
        if (ordering != kAll) return false;  // the sort starts next frame
    }
    if (!b.order->step(ordering)) return false;
    const auto& sorted = b.order->items();
    b.byAppearance.reserve(sorted.size());
    const std::size_t placed = b.byAppearance.size();
    const std::size_t placedEnd = placed + std::min(ordering, sorted.size() - placed);
    for (std::size_t i = placed; i < placedEnd; ++i) b.byAppearance.push_back(b.tiles[sorted[i].second]);
    if (b.byAppearance.size() != sorted.size()) return false;
    // The accompaniment in the order it sounds, sorted as the tiles are (stable: the earlier
    // track first among equals).
    if (!b.hiddenOrder) {
        b.hiddenOrder.emplace(std::move(b.hidden), Build::EarlierNote{});
        if (ordering != kAll) return false;
    }
    return b.hiddenOrder->step(ordering);
}

void TileBoard::finishBuild() {
    if (!_build) return;
    build(kAll, kAll, kAll);  // whatever is left
    std::shared_ptr<Build> done(std::move(_build));
    Build& b = *done;
    _clip = nullptr;
    _byAppearance = std::move(b.byAppearance);
    _hiddenNotes = b.hiddenOrder ? std::move(b.hiddenOrder->items()) : std::move(b.hidden);
    _nextHidden = 0;
    if (_tiles.empty()) _tiles = std::move(b.tiles);
    else _tiles.insert(_tiles.end(), b.tiles.begin(), b.tiles.end());
    // The build's lists (megabytes for a long clip) are freed off the frame; it holds no
    // references any more, the board's list has them.
    engine::let_go::later(std::move(done));
    _nextToAppear = 0;
    if (!_tiles.empty()) _expectedTile = _tiles.front();
}

// A tile has its picture only while it is on the board: a long song's tiles waiting to come
// into play (or gone by) are their data alone.
void TileBoard::putOnBoard(PianoTile* tile) {
    tile->dress();
    _node->addChild(tile);
    for (PianoTile* linked : tile->getLinkedTiles()) {
        linked->dress();
        _node->addChild(linked);
    }
}

void TileBoard::takeOffBoard(PianoTile* tile) {
    for (PianoTile* linked : tile->getLinkedTiles()) {
        linked->removeFromParent();
        linked->undress();
    }
    tile->removeFromParent();
    tile->undress();
}

bool TileBoard::isTileOver(const PianoTile* tile) {
    // A hidden tile has played once and for all; a visible one is done, or a gold tile that
    // slipped by (gold tiles never fail, so nothing else ends them).
    if (!tile->isVisibleTile()) return tile->isPlayed();
    return tile->isDone() || (tile->isGoldRush() && tile->isFinished());
}

void TileBoard::updateLive(float dt) {
    // Tiles whose time has come join the board, in the order they come.
    while (_nextToAppear < _byAppearance.size() && comesInAt(_byAppearance[_nextToAppear]) <= _clock.now()) {
        PianoTile* tile = _byAppearance[_nextToAppear++];
        putOnBoard(tile);
        _liveTiles.push_back(tile);
    }
    for (PianoTile* tile : _liveTiles) tile->updateTile(dt);
    // The accompaniment sounds once its time has come, once and for all (a revive's rewind does
    // not sound it again).
    while (_nextHidden < _hiddenNotes.size() && _hiddenNotes[_nextHidden].second <= _clock.now()) {
        const HiddenNote& note = _hiddenNotes[_nextHidden++];
        PianoTile::playKey(note.key, note.velocity);
    }
    // Finished tiles leave it: a frame costs what is on screen, not what the song has had.
    auto over = std::stable_partition(_liveTiles.begin(), _liveTiles.end(),
                                      [](const PianoTile* t) { return !isTileOver(t); });
    for (auto it = over; it != _liveTiles.end(); ++it) takeOffBoard(*it);
    _liveTiles.erase(over, _liveTiles.end());
}

bool TileBoard::isPhaseOver() const {
    // A closing chord after the melody's last tile is part of the song.
    return _tailTile && _tailTile->isFinished() && _clock.now() >= _lastHiddenStart;
}

void TileBoard::releaseSome() {
    const std::size_t n = std::min(kReleasesPerFrame, _toRelease.size());
    for (std::size_t i = _toRelease.size() - n; i < _toRelease.size(); ++i) _toRelease[i]->release();
    _toRelease.resize(_toRelease.size() - n);
    if (_toRelease.empty()) engine::let_go::storageOf(_toRelease);
}

void TileBoard::clear() {
    // One pass: only the live tiles are on the board, and each tile is let go once.
    for (PianoTile* tile : _liveTiles) takeOffBoard(tile);
    _liveTiles.clear();
    engine::let_go::storageOf(_byAppearance);
    engine::let_go::storageOf(_hiddenNotes);
    _nextHidden = 0;
    _nextToAppear = 0;
    // Letting go of a long song's tiles at once would stall the frame that ends it: they go a
    // slice per frame instead (releaseSome), none of them on the board any more.
    if (_toRelease.empty()) {
        _toRelease = std::move(_tiles);
    } else {
        _toRelease.insert(_toRelease.end(), _tiles.begin(), _tiles.end());
        engine::let_go::storageOf(_tiles);
    }
    _tiles.clear();
    _expectedTile = nullptr;
    _tailTile = nullptr;
}
