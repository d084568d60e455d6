/*
 * Measures, wraps and rasterises text with SDL_ttf. Fonts opens a font per style and size on first
 * request and breaks strings into measured lines; TextTextures draws those lines onto one canvas
 * and keeps the texture in a recency-ordered list indexed by a map. Each lookup stamps its entry
 * with the current frame number. Only end_frame advances that number and evicts, so it has to run
 * once per frame for entries to age.
 */
#include "engine/render/text.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/soft_raster.h"

namespace eng {

namespace {

const char* font_file(FontStyle style) {
  return style == FontStyle::bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

int text_width(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(f, s.c_str(), &w, &h);
  return w;
}

// Length in bytes of the UTF-8 character starting at s[i].
size_t utf8_len(const std::string& s, size_t i) {
  // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 14,
  // so 3. A stray continuation byte counts as 1, so a scan over malformed text still advances, and
  // the min keeps a cut-off sequence inside the string.
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return std::min(n, s.size() - i);
}

}  // namespace

Fonts& Fonts::get() {
  static Fonts fonts;
  return fonts;
}

Fonts::~Fonts() {
  // The open fonts are freed at exit, so that a leak check sees only real leaks. Nothing else
  // shuts SDL_ttf down; should something have, its fonts are gone with it.
  if (!TTF_WasInit()) return;
  // Null values are fonts that failed to open; font() stores those too.
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
  if (init_here_) TTF_Quit();
}

bool Fonts::available() {
  if (!init_tried_) {
    init_tried_ = true;
    // If SDL_ttf is already running, TTF_Init is skipped and init_here_ stays false, so the
    // destructor leaves the library to whoever started it. A failure is remembered and not
    // retried.
    ok_ = TTF_WasInit() || (init_here_ = TTF_Init() == 0);
    if (!ok_) log_error("Text disabled: SDL_ttf could not start ({})", TTF_GetError());
  }
  return ok_;
}

TTF_Font* Fonts::font(FontStyle style, int pixel_size) {
  if (!available()) return nullptr;
  pixel_size = std::clamp(pixel_size, 1, 512);
  // Doubling the size frees the low bit for the style: 24 px regular is 48, bold 49.
  int key = pixel_size * 2 + (style == FontStyle::bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(font_file(style), pixel_size);
  if (!f) {
    static bool logged = false;
    if (!logged) log_error("Font {} could not be opened: {}", font_file(style), TTF_GetError());
    logged = true;
  }
  // A failed open is stored as null, so the file is not tried again on every call.
  fonts_.emplace(key, f);
  return f;
}

TextLayout Fonts::layout(const std::string& text, FontStyle style, int pixel_size, int wrap_width) {
  TextLayout out;
  TTF_Font* f = font(style, pixel_size);
  // No font gives a layout without lines, while empty text gives one empty line; best_fit relies
  // on the difference.
  if (!f) return out;
  out.line_height = TTF_FontLineSkip(f);
  auto push = [&](std::string line) {
    int w = text_width(f, line);
    out.width = std::max(out.width, w);
    out.line_widths.push_back(w);
    out.lines.push_back(std::move(line));
  };
  size_t start = 0;
  // `<=` lets a trailing newline yield a last empty line: "a\n" becomes "a" and "".
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (wrap_width <= 0 || text_width(f, para) <= wrap_width) {
      push(para);
    } else {
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        i = sp == std::string::npos ? para.size() : sp + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (text_width(f, candidate) <= wrap_width) {
          line = std::move(candidate);
          continue;
        }
        // The string is moved out here, so clear() puts `line` back into a known state.
        if (!line.empty()) push(std::move(line));
        line.clear();
        // A word wider than the line is broken between characters. Only the piece that fills
        // the next line is measured (never the whole rest), so a very long word stays linear.
        size_t from = 0;
        while (word.size() - from > 1) {
          size_t cut = from;
          // With 10 px characters and a wrap width of 35, "abcdef" stops at 40 px: "abc" is pushed
          // and "def" stays in `line`, where following words can still join it.
          for (size_t j = from; j < word.size();) {
            size_t n = utf8_len(word, j);
            if (text_width(f, word.substr(from, j + n - from)) > wrap_width) break;
            j += n;
            cut = j;
          }
          if (cut == word.size()) break;  // the rest fits on a line
          // A single character wider than the wrap width is emitted anyway; otherwise `from` would
          // not move and the loop would not end.
          if (cut == from) cut = from + utf8_len(word, from);
          push(word.substr(from, cut - from));
          from = cut;
        }
        line = word.substr(from);
      }
      push(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  out.height = out.line_height * int(out.lines.size());
  return out;
}

int Fonts::best_fit(const std::string& text, FontStyle style, int min_size, int max_size, int w, int h, bool wrap,
                    bool* fits) {
  min_size = std::max(1, min_size);
  max_size = std::max(min_size, max_size);
  auto ok = [&](int size) {
    TextLayout l = layout(text, style, size, wrap ? w : 0);
    if (l.lines.empty()) return false;
    return l.width <= w && l.height <= h;
  };
  // Binary search, which assumes that sizes above a failing one fail too. For 10..40 it tries 25
  // first, then 33 if that fits. Every probed font stays open in fonts_.
  int lo = min_size, hi = max_size, best = -1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (ok(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (fits) *fits = best >= 0;
  return best >= 0 ? best : min_size;
}

TextTextures::~TextTextures() {
  for (auto& it : items_)
    destroy_texture(it.entry.texture);
}

const TextTextures::Entry* TextTextures::get(const std::string& text, FontStyle style, int pixel_size, int wrap_width,
                                             TextAnchor anchor) {
  // The anchors run in rows of three, so the remainder is the column: middle_right is 5, giving 2.
  // The vertical part stays out of the key, so upper_left and lower_left share a texture.
  int h_align = int(anchor) % 3;
  std::string key = text;
  key += '\x1f';
  key += std::to_string(pixel_size * 2 + (style == FontStyle::bold)) + ":" + std::to_string(wrap_width) + ":" +
         std::to_string(h_align);
  auto found = map_.find(key);
  if (found != map_.end()) {
    found->second->last_used = frame_;
    // splice moves the node without invalidating iterators, so the map stays correct and the front
    // is the latest used.
    items_.splice(items_.begin(), items_, found->second);
    return &found->second->entry;
  }
  Item item;
  item.key = key;
  item.last_used = frame_;
  Fonts& fonts = Fonts::get();
  TTF_Font* f = fonts.font(style, pixel_size);
  TextLayout l = fonts.layout(text, style, pixel_size, wrap_width);
  // Empty text or a missing font skips this block, yet the entry is still cached, with a null
  // texture and zero size.
  if (f && l.width > 0 && l.height > 0) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, l.width, l.height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Transparent but white, so that blending the smoothed glyph edges does not darken them.
    SDL_FillRect(canvas, nullptr, 0x00ffffffu);
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    for (size_t i = 0; i < l.lines.size(); ++i) {
      if (l.lines[i].empty()) continue;
      SDL_Surface* line = TTF_RenderUTF8_Blended(f, l.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
      if (!line) continue;
      int x = h_align == 0 ? 0 : h_align == 1 ? (l.width - line->w) / 2 : l.width - line->w;
      SDL_Rect dst{x, int(i) * l.line_height, line->w, line->h};
      SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(line, nullptr, canvas, &dst);
      SDL_FreeSurface(line);
    }
    item.entry.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    if (item.entry.texture) {
      SDL_SetTextureBlendMode(item.entry.texture, SDL_BLENDMODE_BLEND);
      if (cpu_images_) attach_soft_image(item.entry.texture, SoftImage::from_surface(canvas));
    }
    item.entry.width = l.width;
    item.entry.height = l.height;
    SDL_FreeSurface(canvas);
  }
  items_.push_front(std::move(item));
  map_[key] = items_.begin();
  // The pointer refers to a list node and holds until end_frame evicts it.
  return &items_.front().entry;
}

void TextTextures::end_frame() {
  // Checking the back is enough because list order follows last_used. An entry last used in frame
  // 100 goes when the counter reaches 221.
  ++frame_;
  // Oldest at the back: drop what has not been used for two seconds of frames, and keep the
  // cache bounded.
  while (!items_.empty() && (frame_ - items_.back().last_used > 120 || items_.size() > 4096)) {
    destroy_texture(items_.back().entry.texture);
    map_.erase(items_.back().key);
    items_.pop_back();
  }
}

}  // namespace eng
