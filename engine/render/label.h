// A TrueType text node (SDL2_ttf): UTF-8 text in one font and size, one or more lines, optional
// box with wrapping and alignment, optional drop shadow.
//
// Layout is measured in design points at the font size, so the content size does not depend on
// the window: without dimensions it is the text's extent (widest line x lines); with dimensions
// it is the box, lines wrap at its width (at spaces, or between any two characters of CJK text or
// of a word too long for a line) and the text is aligned inside it. "\n" starts a new line.
//
// The text is rasterised once, white on transparent, into the label's own texture at the window's
// pixel scale (design points x View::getScale()), so it stays sharp when the view scales down;
// the texture is rebuilt only when the text, font, size, box, alignment or pixel scale changes.
// Its size and lines are measured as the draw list is built; its pixels are painted when it is
// first drawn (headless: only for a screenshot), or ahead by prepare() where frames are drawn.
// Text colour, node colour and opacity are applied when drawing, so changing them costs nothing.
// The shadow is the same texture drawn first, offset (points, y up) in the shadow colour.
//
// A font that cannot be opened leaves the label empty (content size zero, draws nothing); the
// failure is logged once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine {

class Texture;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.f;
    TTFConfig() = default;
    TTFConfig(std::string path, float size) : fontFilePath(std::move(path)), fontSize(size) {}
};

class Label : public Node {
public:
    static Label* create();
    // dimensions zero: the text's own size, no wrapping.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // maxLineWidth > 0 wraps lines at that width (the height follows the text).
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0.f);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // Both return false (and keep the label empty) when the font cannot be opened.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    bool setFontFile(const std::string& fontFile);
    void setFontSize(float size);
    float getFontSize() const { return config_.fontSize; }
    bool hasFont() const { return fontOk_; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // offset in points (y up); blurRadius is accepted and ignored (shadows are sharp).
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2.f, -2.f),
                      int blurRadius = 0);
    void disableShadow();
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }

    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // A box of width x height points; a zero width means no box (and no wrapping), a zero height
    // means the height of the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // A box of `width` points the text must fit on one line (width 0: none): a wider text is set
    // in smaller type, down to minFontSize at the least. The font size asked for is kept
    // (getFontSize); getShownFontSize is the one drawn.
    void setFitWidth(float width, float minFontSize);
    float getFitWidth() const { return fitWidth_; }
    float getShownFontSize() const { return shownSize_; }

    // The laid-out lines (for tests and layout code): text and left edge, in points from the
    // label's top-left corner.
    struct Line {
        std::string text;
        float x = 0.f;
        float y = 0.f;  // top of the line, downwards from the content's top
        float width = 0.f;
    };
    const std::vector<Line>& getLines() const { return lines_; }
    // The rasterised text (null while the label is empty or before its first draw).
    const Texture* getRenderedTexture() const { return texture_.get(); }

    // Rasterises the text now, at the view's pixel scale, rather than at its first draw: a
    // screen built ahead (behind a cover) then draws its first frame without making any text.
    // Headless (pictures made on draw) it only measures: the painting waits for a screenshot.
    void prepare();
    // prepare() for every label under `root` (root included).
    static void prepareAll(Node* root);

    // The content size follows the text: set it through setDimensions.
    void setContentSize(const Size& size) override;
    void draw(DrawList& list, const AffineTransform& nodeToWindow, const Color4B& displayed) override;

protected:
    Label() = default;

private:
    void relayout();
    void layoutAt(float fontSize);
    void rasterise(float pixelScale);

    std::string text_;
    TTFConfig config_;
    bool fontOk_ = false;
    Color4B textColor_{255, 255, 255, 255};
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Size shadowOffset_{2.f, -2.f};
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0.f;
    float fitWidth_ = 0.f;
    float fitFloor_ = 0.f;
    float shownSize_ = 12.f;

    std::vector<Line> lines_;
    float lineSkip_ = 0.f;

    // The rasterised text and what it was made from.
    std::shared_ptr<Texture> texture_;
    bool textureDirty_ = true;
    float texturePixelScale_ = 0.f;
    Size textureSizePoints_;  // the texture's extent in points (its pixels / pixel scale)
};

}  // namespace engine
