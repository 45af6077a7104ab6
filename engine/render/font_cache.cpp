#include "engine/render/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/files.h"

namespace engine {

namespace {
FontCache* g_fonts = nullptr;
}

FontCache* FontCache::getInstance() {
    if (!g_fonts) g_fonts = new FontCache();
    return g_fonts;
}

void FontCache::destroyInstance() {
    delete g_fonts;
    g_fonts = nullptr;
}

FontCache::~FontCache() {
    removeAllFonts();
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontCache::getFont(const std::string& file, int pixelSize) {
    if (file.empty() || pixelSize <= 0) return nullptr;
    auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "FontCache: TTF_Init failed: %s", TTF_GetError());
            return nullptr;
        }
        ttfStarted_ = true;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    TTF_Font* font = full.empty() ? nullptr : TTF_OpenFont(full.c_str(), pixelSize);
    if (!font) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "FontCache: cannot open font '%s' at %d: %s", file.c_str(), pixelSize,
                    full.empty() ? "file not found" : TTF_GetError());
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    fonts_.emplace(key, font);
    return font;
}

void FontCache::removeAllFonts() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    fonts_.clear();
}

}  // namespace engine
