#include "menus/OwnSongPopups.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "app/BackHandler.h"
#include "app/TexturePacker.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/ref.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/label.h"
#include "engine/render/layer_color.h"
#include "engine/render/scale9_sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "localization/Localization.h"
#include "popups/PopupCommon.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr engine::Color3B kTitleColor{96, 57, 19};
constexpr engine::Color3B kRowFace{150, 150, 150};
constexpr engine::Color3B kChosenFace{255, 127, 0};
constexpr engine::Color3B kActionFace{100, 0, 100};
constexpr float kTitleFontSize = 60.f;
constexpr float kRowFontSize = 40.f;
constexpr float kRowHeight = 110.f;
constexpr float kRowGap = 20.f;
constexpr Size kActionSize{400.f, 100.f};
constexpr float kActionBottom = 25.f;
constexpr float kRowsBottom = 160.f;  // above the action button
constexpr float kTitleBand = 150.f;

void setFace(engine::Button* button, const engine::Color3B& face) {
    if (!button) return;
    for (engine::Scale9Sprite* picture : {button->getRendererNormal(), button->getRendererClicked()})
        if (picture) picture->setColor(face);
}

engine::Button* textButton(const std::string& name, const std::string& text, const engine::Color3B& face,
                           const Size& size, float fontSize) {
    engine::Button* b = popup::makeButton(face, size);
    if (!b) return nullptr;
    b->setName(name);
    b->setTitleFontName(Localization::getFontCommon());
    b->setTitleFontSize(fontSize);
    b->setTitleColor(engine::Color3B::WHITE);
    b->setTitleText(text);
    return b;
}

// The panel's action button (OK, Rename), centred at its foot.
void addActionButton(engine::Node* panel, const std::string& name, const std::string& text, std::function<void()> onClick) {
    engine::Button* button = panel ? textButton(name, text, kActionFace, kActionSize, 44.f) : nullptr;
    if (!button) return;
    button->setAnchorPoint(Vec2(0.5f, 0.f));
    button->setPosition(panel->getContentSize().width / 2, kActionBottom);
    button->addClickEventListener([onClick = std::move(onClick)](engine::Ref*) { onClick(); });
    panel->addChild(button);
}

engine::Label* titleLabel(const std::string& text, float width) {
    engine::Label* label = engine::Label::createWithTTF(text, Localization::getFontCommon(), kTitleFontSize);
    if (!label) return nullptr;
    label->setTextColor(engine::Color4B(kTitleColor, 255));
    label->setMaxLineWidth(width);
    label->setAlignment(engine::TextHAlignment::CENTER);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    return label;
}

}  // namespace

std::string keyNameOf(int key) {
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int octave = key / 12 - 1;
    return std::string(kNames[((key % 12) + 12) % 12]) + std::to_string(octave);
}

std::string melodyLabel(const songimport::MelodyCandidate& c) {
    // A format-0 file's tracks are its channels: "channel N" is the reader's name, not the file's,
    // and "Track N" (N = channel) says the same in the player's language.
    const bool channelName = c.name.rfind("channel ", 0) == 0;
    if (!c.name.empty() && !channelName) return c.name;
    if (c.program >= 0 && c.program < 128) return Localization::getString("import.instrument." + std::to_string(c.program / 8));
    return Localization::getStringFmt("import.melody.track", c.track + 1);
}

// --- the melody panel ----------------------------------------------------------------------------

MelodyPanel* MelodyPanel::create(const std::string& title, const std::vector<songimport::MelodyCandidate>& candidates,
                                 const ChooseCallback& onChoose, int chosen) {
    return engine::createRefWith<MelodyPanel>(&MelodyPanel::initWith, title, candidates, onChoose, chosen);
}

bool MelodyPanel::initWith(const std::string& title, const std::vector<songimport::MelodyCandidate>& candidates,
                           const ChooseCallback& onChoose, int chosen) {
    if (!engine::Node::init() || candidates.empty()) return false;
    setName("melody.panel");
    _onChoose = onChoose;
    const int shown = std::min(kShownRows, static_cast<int>(candidates.size()));
    const float rowsHeight = shown * (kRowHeight + kRowGap);
    const Size panelSize(kPanelWidth, kRowsBottom + rowsHeight + kTitleBand + 100.f);
    popup::Frame frame = popup::build(this, panelSize);
    _panel = frame.panel;
    if (frame.close) frame.close->addClickEventListener([this](engine::Ref*) { close(); });
    BackHandler::attach(this, [this] { close(); });
    if (!_panel) return true;

    if (engine::Label* heading = titleLabel(Localization::getString("import.melody.title"), panelSize.width - 160)) {
        heading->setPosition(panelSize.width / 2, panelSize.height - 90);
        _panel->addChild(heading);
    }
    if (engine::Label* song = titleLabel(title, panelSize.width - 160)) {
        song->setFontSize(44.f);
        song->setTextColor(engine::Color4B(100, 100, 100, 255));
        song->setPosition(panelSize.width / 2, panelSize.height - 170);
        _panel->addChild(song);
    }

    engine::ScrollView* list = engine::ScrollView::create();
    list->setName("melody.list");
    list->setDirection(engine::ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(panelSize.width - 60, rowsHeight));
    list->setPosition(30, kRowsBottom);
    const float innerHeight = static_cast<float>(candidates.size()) * (kRowHeight + kRowGap);
    list->setInnerContainerSize(Size(panelSize.width - 60, std::max(innerHeight, rowsHeight)));
    _panel->addChild(list);
    const float top = std::max(innerHeight, rowsHeight);
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const songimport::MelodyCandidate& c = candidates[k];
        const std::string text = melodyLabel(c) + "   " + Localization::getStringFmt("import.melody.notes", c.notes) +
                                 "   " + keyNameOf(c.lowKey) + " - " + keyNameOf(c.highKey);
        engine::Button* row = textButton("melody_" + std::to_string(k), text, kRowFace,
                                         Size(panelSize.width - 80, kRowHeight), kRowFontSize);
        if (!row) continue;
        row->setAnchorPoint(Vec2(0.5f, 1.f));
        row->setPosition((panelSize.width - 60) / 2, top - static_cast<float>(k) * (kRowHeight + kRowGap));
        const int index = static_cast<int>(k);
        row->addClickEventListener([this, index](engine::Ref*) {
            popup::clickFeedback();
            select(index);
        });
        list->addChild(row);
        _rows.push_back(row);
    }
    select(chosen);

    addActionButton(_panel, "melody.ok", Localization::getString("import.ok"), [this] { confirm(); });
    return true;
}

void MelodyPanel::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    popup::slideIn(_panel);
}

void MelodyPanel::select(int candidate) {
    if (candidate < 0 || candidate >= static_cast<int>(_rows.size())) return;
    _selected = candidate;
    for (std::size_t k = 0; k < _rows.size(); ++k) setFace(_rows[k], static_cast<int>(k) == _selected ? kChosenFace : kRowFace);
}

void MelodyPanel::close() {
    removeFromParent();
    popup::clickFeedback();
}

void MelodyPanel::confirm() {
    retain();  // the choice may show a popup on the scene and remove us; stay alive until done
    ChooseCallback choose = _onChoose;
    const int selected = _selected;
    removeFromParent();
    popup::clickFeedback();
    if (choose) choose(selected);
    release();
}

// --- the rename popup ----------------------------------------------------------------------------

RenamePopup* RenamePopup::create(const std::string& title, const RenameCallback& onRename) {
    return engine::createRefWith<RenamePopup>(&RenamePopup::initWith, title, onRename);
}

bool RenamePopup::initWith(const std::string& title, const RenameCallback& onRename) {
    if (!engine::Node::init()) return false;
    setName("rename.popup");
    _text = title;
    _onRename = onRename;
    const Size panelSize(MelodyPanel::kPanelWidth, 520.f);
    popup::Frame frame = popup::build(this, panelSize);
    _panel = frame.panel;
    if (frame.close) frame.close->addClickEventListener([this](engine::Ref*) { close(); });
    BackHandler::attach(this, [this] { close(); });

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onTextInput = [this](const std::string& text, engine::Event* e) {
        type(text);
        e->stopPropagation();
    };
    keys->onKeyPressed = [this](const std::string& key, engine::Event*) {
        if (key == "Left Ctrl" || key == "Right Ctrl") _ctrlDown = true;
        else if (_ctrlDown && (key == "A" || key == "a")) {
            _selected = true;
            refresh();
        } else if (key == "Backspace") backspace();
        else if (key == "Return" || key == "Keypad Enter") confirm();
        else if (key == "Left" || key == "Right" || key == "Home" || key == "End") {
            // The cursor stays at the end: the selection is let go.
            _selected = false;
            refresh();
        }
    };
    keys->onKeyReleased = [this](const std::string& key, engine::Event*) {
        if (key == "Left Ctrl" || key == "Right Ctrl") _ctrlDown = false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    if (!_panel) return true;

    if (engine::Label* heading = titleLabel(Localization::getString("import.rename"), panelSize.width - 160)) {
        heading->setPosition(panelSize.width / 2, panelSize.height - 90);
        _panel->addChild(heading);
    }
    if (engine::Scale9Sprite* box = engine::Scale9Sprite::createWithSpriteFrameName(
            TexturePacker::Sprite_ui::common_button, popup::kButtonCapInsets)) {
        box->setColor(engine::Color3B(235, 235, 235));
        box->setContentSize(Size(panelSize.width - 120, 120));
        box->setAnchorPoint(Vec2(0.5f, 0.5f));
        box->setPosition(panelSize.width / 2, 270);
        _panel->addChild(box);
    }
    // The selection's highlight, behind the text and as wide as it.
    _selection = engine::LayerColor::create(engine::Color4B(150, 200, 250, 255), 10.f, 70.f);
    if (_selection) {
        _selection->setName("rename.selection");
        _panel->addChild(_selection);
    }
    _field = engine::Label::createWithTTF("", Localization::getFontCommon(), 50.f);
    if (_field) {
        _field->setFitWidth(panelSize.width - 160, 30.f);
        _field->setName("rename.field");
        _field->setTextColor(engine::Color4B(0, 25, 51, 255));
        _field->setAnchorPoint(Vec2(0.5f, 0.5f));
        _field->setPosition(panelSize.width / 2, 270);
        _panel->addChild(_field);
    }
    refresh();
    addActionButton(_panel, "rename.ok", Localization::getString("import.rename"), [this] { confirm(); });
    return true;
}

void RenamePopup::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    popup::slideIn(_panel);
    engine::SdlPlatform::setTextInput(true);
}

void RenamePopup::onExit() {
    engine::SdlPlatform::setTextInput(false);
    engine::Node::onExit();
}

void RenamePopup::type(const std::string& text) {
    if (_selected) {
        _text.clear();
        _selected = false;
    }
    _text = songimport::cleanText(_text + text, songimport::kMaxTitleBytes + 1);
    // cleanText trims a trailing blank, which the player is typing between words.
    if (!text.empty() && text.back() == ' ' && _text.size() < songimport::kMaxTitleBytes) _text += ' ';
    if (_text.size() > songimport::kMaxTitleBytes) _text = songimport::cleanText(_text);
    refresh();
}

void RenamePopup::backspace() {
    if (_selected) {
        _text.clear();
        _selected = false;
        refresh();
        return;
    }
    if (_text.empty()) return;
    std::size_t end = _text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80) --end;
    _text.erase(end);
    refresh();
}

void RenamePopup::refresh() {
    const bool shown = _selected && !_text.empty();
    if (_field) _field->setString(shown ? _text : _text + "|");
    if (_selection && _field) {
        _selection->setVisible(shown);
        const Size text = _field->getContentSize();
        _selection->setContentSize(Size(text.width + 16.f, 70.f));
        _selection->setPosition(_field->getPosition() - Vec2(text.width / 2.f + 8.f, 35.f));
    }
}

void RenamePopup::close() {
    removeFromParent();
    popup::clickFeedback();
}

void RenamePopup::confirm() {
    const std::string title = songimport::cleanText(_text);
    if (title.empty()) return;
    retain();
    RenameCallback rename = _onRename;
    removeFromParent();
    popup::clickFeedback();
    if (rename) rename(title);
    release();
}
