#include "engine/render/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/director.h"
#include "engine/core/utf8.h"
#include "engine/render/font_cache.h"
#include "engine/render/picture_scale.h"
#include "engine/render/node_factory.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace engine {

using detail::finishCreate;

namespace {


// Scripts written without spaces between words: a line may break before or after any of them.
bool breaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::string trimTrailingSpaces(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Greedy wrapping of one paragraph (no '\n') at `width` pixels of `font`.
void wrapParagraph(TTF_Font* font, const std::string& text, float width, std::vector<std::string>& out) {
    if (width <= 0.f || textWidth(font, text) <= width) {
        out.push_back(text);
        return;
    }
    // Units: a run of spaces, a word, or one character of a script without spaces.
    std::vector<std::string> units;
    for (size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::decode(text, i);
        size_t n = d.length;
        uint32_t cp = d.codePoint;
        bool space = cp == ' ';
        bool single = breaksAnywhere(cp);
        size_t j = i + n;
        if (!single) {
            while (j < text.size()) {
                const utf8::Decoded d2 = utf8::decode(text, j);
                size_t m = d2.length;
                uint32_t c2 = d2.codePoint;
                if ((c2 == ' ') != space || breaksAnywhere(c2)) break;
                j += m;
            }
        }
        units.push_back(text.substr(i, j - i));
        i = j;
    }
    std::string line;
    for (const std::string& unit : units) {
        std::string candidate = line + unit;
        if (textWidth(font, trimTrailingSpaces(candidate)) <= width) {
            line = std::move(candidate);
            continue;
        }
        if (!trimTrailingSpaces(line).empty()) {
            out.push_back(trimTrailingSpaces(line));
            line.clear();
        }
        if (unit.front() == ' ') continue;  // no line starts with the spaces it broke at
        if (textWidth(font, unit) <= width) {
            line = unit;
            continue;
        }
        // A word longer than a line: break it between characters.
        for (size_t i = 0; i < unit.size();) {
            size_t n = utf8::decode(unit, i).length;
            std::string next = line + unit.substr(i, n);
            if (!line.empty() && textWidth(font, next) > width) {
                out.push_back(line);
                line = unit.substr(i, n);
            } else {
                line = std::move(next);
            }
            i += n;
        }
    }
    if (!trimTrailingSpaces(line).empty()) out.push_back(trimTrailingSpaces(line));
}

// Output pixels per design point: the text is drawn 1:1 into the window, whatever its size.
float viewPixelScale() { return picture_scale::windowScale(TextureCache::getInstance()->getRenderer()); }

}  // namespace

Label* Label::create() {
    return finishCreate(new (std::nothrow) Label(), [](Label* l) { return l->init(); });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return finishCreate(new (std::nothrow) Label(), [&](Label* l) {
        if (!l->init()) return false;
        l->hAlign_ = hAlignment;
        l->vAlign_ = vAlignment;
        l->dimensions_ = dimensions;
        l->text_ = text;
        l->setTTFConfig(TTFConfig(fontFile, fontSize));
        return true;
    });
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
    return finishCreate(new (std::nothrow) Label(), [&](Label* l) {
        if (!l->init()) return false;
        l->hAlign_ = hAlignment;
        l->maxLineWidth_ = maxLineWidth;
        l->text_ = text;
        l->setTTFConfig(config);
        return true;
    });
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

bool Label::setTTFConfig(const TTFConfig& config) {
    config_ = config;
    relayout();
    return fontOk_;
}

bool Label::setFontFile(const std::string& fontFile) { return setTTFConfig(TTFConfig(fontFile, config_.fontSize)); }

void Label::setFontSize(float size) {
    if (size == config_.fontSize) return;
    setTTFConfig(TTFConfig(config_.fontFilePath, size));
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    drawChanged();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int /*blurRadius*/) {
    if (shadow_ && color == shadowColor_ && offset == shadowOffset_) return;
    drawChanged();
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
}

void Label::disableShadow() {
    if (!shadow_) return;
    shadow_ = false;
    drawChanged();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setDimensions(float width, float height) {
    Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(0.f, width);
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    relayout();
}

void Label::setContentSize(const Size& size) {
    // The text decides; a caller's size is taken as the box, like setDimensions.
    setDimensions(size.width, size.height);
}

void Label::setFitWidth(float width, float minFontSize) {
    width = std::max(0.f, width);
    if (width == fitWidth_ && minFontSize == fitFloor_) return;
    fitWidth_ = width;
    fitFloor_ = minFontSize;
    relayout();
}

void Label::relayout() {
    shownSize_ = config_.fontSize;
    layoutAt(shownSize_);
    if (!(fitWidth_ > 0.f) || lines_.empty()) return;
    // Smaller type until the widest line fits, never below the floor: first in proportion, then a
    // point at a time for what the rounding of sizes leaves over.
    auto widest = [this] {
        float w = 0.f;
        for (const Line& line : lines_) w = std::max(w, line.width);
        return w;
    };
    const float floorSize = std::min(config_.fontSize, std::max(1.f, fitFloor_));
    float w = widest();
    if (w <= fitWidth_) return;
    shownSize_ = std::max(floorSize, std::floor(config_.fontSize * fitWidth_ / w));
    layoutAt(shownSize_);
    while ((w = widest()) > fitWidth_ && shownSize_ > floorSize) {
        shownSize_ = std::max(floorSize, shownSize_ - 1.f);
        layoutAt(shownSize_);
    }
}

void Label::layoutAt(float fontSize) {
    textureDirty_ = true;
    drawChanged();
    lines_.clear();
    int designSize = static_cast<int>(std::lround(fontSize));
    TTF_Font* font = designSize > 0 ? FontCache::getInstance()->getFont(config_.fontFilePath, designSize) : nullptr;
    fontOk_ = font != nullptr;
    if (!font || text_.empty()) {
        lineSkip_ = 0.f;
        Node::setContentSize(dimensions_);
        return;
    }
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(font));
    float fontHeight = static_cast<float>(TTF_FontHeight(font));
    float wrapWidth = dimensions_.width > 0.f ? dimensions_.width : maxLineWidth_;

    std::vector<std::string> texts;
    size_t start = 0;
    while (true) {
        size_t nl = text_.find('\n', start);
        std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        size_t before = texts.size();
        wrapParagraph(font, para, wrapWidth, texts);
        if (texts.size() == before) texts.emplace_back();
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    float widest = 0.f;
    for (const std::string& t : texts) {
        Line line;
        line.text = t;
        line.width = static_cast<float>(textWidth(font, t));
        widest = std::max(widest, line.width);
        lines_.push_back(std::move(line));
    }
    float textHeight = (static_cast<float>(lines_.size()) - 1.f) * lineSkip_ + fontHeight;
    float w = dimensions_.width > 0.f ? dimensions_.width : widest;
    float h = dimensions_.height > 0.f ? dimensions_.height : textHeight;
    float top = vAlign_ == TextVAlignment::TOP ? 0.f
                : vAlign_ == TextVAlignment::CENTER ? (h - textHeight) * 0.5f
                                                     : h - textHeight;
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        line.y = top + static_cast<float>(i) * lineSkip_;
        line.x = hAlign_ == TextHAlignment::LEFT     ? 0.f
                 : hAlign_ == TextHAlignment::CENTER ? (w - line.width) * 0.5f
                                                     : w - line.width;
    }
    Node::setContentSize(Size(w, h));
}

namespace {

// A line of text placed on a label's picture, in its pixels.
struct PlacedLine {
    std::string text;
    int x, y;
};

// The label's picture: its lines, white, each at its place on a transparent canvas of w x h.
SDL_Surface* paintLines(const std::string& fontPath, int pixelSize, const std::vector<PlacedLine>& lines, int w, int h) {
    TTF_Font* font = FontCache::getInstance()->getFont(fontPath, pixelSize);
    if (!font) return nullptr;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);
    SDL_LockSurface(canvas);
    const SDL_Color white{255, 255, 255, 255};
    // Lines are white: combining them by the larger coverage keeps descenders that reach into
    // the next line.
    for (const PlacedLine& line : lines) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.text.c_str(), white);
        if (!rendered) continue;
        SDL_Surface* src = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!src) continue;
        SDL_LockSurface(src);
        for (int y = 0; y < src->h; ++y) {
            int dy = line.y + y;
            if (dy < 0 || dy >= h) continue;
            const auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
            auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) + dy * canvas->pitch);
            for (int x = 0; x < src->w; ++x) {
                int dx = line.x + x;
                if (dx < 0 || dx >= w) continue;
                uint32_t a = std::max(srow[x] >> 24, drow[dx] >> 24);
                drow[dx] = (a << 24) | 0x00FFFFFFu;
            }
        }
        SDL_UnlockSurface(src);
        SDL_FreeSurface(src);
    }
    SDL_UnlockSurface(canvas);
    return canvas;
}

}  // namespace

void Label::rasterise(float scale) {
    textureDirty_ = false;
    texturePixelScale_ = scale;
    texture_.reset();
    SDL_Renderer* renderer = TextureCache::getInstance()->getRenderer();
    int pixelSize = std::max(1, static_cast<int>(std::lround(shownSize_ * scale)));
    TTF_Font* font = FontCache::getInstance()->getFont(config_.fontFilePath, pixelSize);
    if (!renderer || !font || lines_.empty()) return;

    // The picture's size and each line's place are measured here; its pixels are painted when
    // it is first drawn (a frame really drawn, or a screenshot), not for draw lists nobody draws.
    std::vector<PlacedLine> placed;
    const Size& cs = getContentSize();
    int cw = static_cast<int>(std::ceil(cs.width * scale)), ch = static_cast<int>(std::ceil(cs.height * scale));
    const bool boxed = dimensions_.width > 0.f && dimensions_.height > 0.f;
    for (const Line& line : lines_) {
        if (line.text.empty()) continue;
        int w = 0, h = 0;
        // A text of no width paints nothing (the renderer refuses it).
        if (TTF_SizeUTF8(font, line.text.c_str(), &w, &h) != 0 || w <= 0 || h <= 0) continue;
        PlacedLine p{line.text, static_cast<int>(std::lround(line.x * scale)), static_cast<int>(std::lround(line.y * scale))};
        if (!boxed) {
            // Rounding the font size to whole pixels can make a line a pixel wider than measured.
            cw = std::max(cw, p.x + w);
            ch = std::max(ch, p.y + h);
        }
        placed.push_back(std::move(p));
    }
    if (placed.empty() || cw <= 0 || ch <= 0) return;
    texture_ = Texture::createPainted(renderer, cw, ch,
                                      [path = config_.fontFilePath, pixelSize, lines = std::move(placed), cw, ch] {
                                          return paintLines(path, pixelSize, lines, cw, ch);
                                      });
    textureSizePoints_ = Size(static_cast<float>(cw) / scale, static_cast<float>(ch) / scale);
}

void Label::prepare() {
    if (!fontOk_ || lines_.empty()) return;
    const float scale = viewPixelScale();
    if (textureDirty_ || scale != texturePixelScale_ || (texture_ && texture_->isReleased()) ||
        (texture_ && texture_->getSDLRenderer() != TextureCache::getInstance()->getRenderer())) {
        rasterise(scale);
    }
    // Where frames are drawn, the text is painted now, ahead of the frame that shows it.
    if (texture_ && TextureCache::getInstance()->loading() != TextureCache::Loading::OnDraw) texture_->drawable();
}

void Label::prepareAll(Node* root) {
    if (!root) return;
    if (auto* label = dynamic_cast<Label*>(root)) label->prepare();
    for (Node* child : root->getChildren()) prepareAll(child);
}

void Label::draw(DrawList& list, const AffineTransform& m, const Color4B& displayed) {
    if (!fontOk_ || lines_.empty() || displayed.a == 0) return;
    prepare();
    if (!texture_) return;
    const float top = getContentSize().height;
    const float w = textureSizePoints_.width, h = textureSizePoints_.height;
    auto quad = [&](Vec2 offset, Color4B color) {
        Vertex v[4];
        v[0] = {m.apply(Vec2(offset.x, top + offset.y)), color, {0.f, 0.f}};
        v[1] = {m.apply(Vec2(offset.x + w, top + offset.y)), color, {1.f, 0.f}};
        v[2] = {m.apply(Vec2(offset.x + w, top - h + offset.y)), color, {1.f, 1.f}};
        v[3] = {m.apply(Vec2(offset.x, top - h + offset.y)), color, {0.f, 1.f}};
        list.addQuad(texture_.get(), v);
    };
    if (shadow_) {
        auto a = static_cast<uint8_t>(shadowColor_.a * displayed.a / 255);
        if (a > 0) quad(Vec2(shadowOffset_.width, shadowOffset_.height), Color4B(shadowColor_.r, shadowColor_.g, shadowColor_.b, a));
    }
    Color4B c(static_cast<uint8_t>(textColor_.r * displayed.r / 255), static_cast<uint8_t>(textColor_.g * displayed.g / 255),
              static_cast<uint8_t>(textColor_.b * displayed.b / 255), static_cast<uint8_t>(textColor_.a * displayed.a / 255));
    if (c.a > 0) quad(Vec2(), c);
}

}  // namespace engine
