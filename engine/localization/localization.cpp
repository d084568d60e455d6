/*
 * Fills per-language term tables from JSON text or run-time calls and answers lookups by term key.
 * Languages sit in one vector and are identified by their code; an index into it marks the current
 * one, and the first language stands in while none is chosen. Choosing by name or by code ends in
 * set_language(), which stores the index, optionally saves the code in the settings and raises the
 * change event. Lookups by key alone resolve the current language and pass its code on to the
 * lookup by code, where missing terms are logged. Load the tables before restoring the language,
 * because a remembered code counts only when its language is already known.
 */
#include "engine/localization/localization.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/prefs.h"
#include "engine/core/saved_text.h"

namespace eng {

namespace {

Localization g_builtin;
// Not owned: localization() dereferences this pointer on each call, so the installed object must
// stay alive until another one or null is installed.
Localization* g_installed = nullptr;

bool read_file(const std::filesystem::path& path, std::string& out) {
  outside::FileText read = outside::read_file(path, outside::kMaxContentBytes, "localization:");
  if (!read.ok()) return false;
  out = std::move(read.text);
  return true;
}

}  // namespace

Localization& localization() { return g_installed ? *g_installed : g_builtin; }
void install_localization(Localization* loc) { g_installed = loc; }

int Localization::load_directory(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    log_error("localization: no term tables in {}", dir.string());
    return 0;
  }
  std::vector<std::filesystem::path> files;
  // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no defined order. Sorting fixes which language lands at index 0 and,
  // when two files define the same term for one code, lets the later file name win.
  std::sort(files.begin(), files.end());
  int count = 0;
  for (const auto& file : files) {
    std::string text;
    if (!read_file(file, text)) {
      log_error("localization: cannot read {}", file.string());
      continue;
    }
    if (load_table(text, file.string())) ++count;
  }
  return count;
}

bool Localization::load_table(std::string_view text, std::string_view origin) {
  auto parsed = saved::parse(text);
  if (!parsed || !parsed->is_object()) {
    log_error("localization: {} is not a JSON object; skipped", origin);
    return false;
  }
  const Json& j = *parsed;
  auto name = j.find("language");
  auto code = j.find("code");
  auto terms = j.find("terms");
  // The whole header is checked before add_language() runs, so a rejected table leaves no
  // half-made language behind.
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty() || code == j.end() ||
      !code->is_string() || code->get<std::string>().empty() || terms == j.end() || !terms->is_object()) {
    log_error("localization: {} needs \"language\", \"code\" and an object \"terms\"; skipped", origin);
    return false;
  }
  // This reference points into languages_ and holds only while no language is added; the loop
  // below touches nothing but this language's terms.
  Language& lang = add_language(name->get<std::string>(), code->get<std::string>());
  int skipped = 0;
  for (auto it = terms->begin(); it != terms->end(); ++it) {
    if (!it.value().is_string()) {
      ++skipped;
      continue;
    }
    lang.terms[it.key()] = it.value().get<std::string>();
  }
  if (skipped > 0) log_warning("localization: {}: {} terms are not texts and were skipped", origin, skipped);
  return true;
}

Localization::Language& Localization::add_language(std::string_view name, std::string_view code) {
  // The code alone decides identity. If "en" is known as "English", adding "British" with code
  // "en" returns the existing entry, and its name stays "English".
  if (Language* known = find_code(code)) return *known;
  languages_.push_back(Language{std::string(name), std::string(code), {}});
  // Growth of the vector moves its elements, so callers must not keep this reference across a
  // later add_language().
  return languages_.back();
}

bool Localization::set_language_name(std::string_view name, bool remember) {
  for (size_t i = 0; i < languages_.size(); ++i) {
    // Names are not kept unique; the first language with this name supplies the code.
    if (languages_[i].name == name) return set_language(name, languages_[i].code, remember);
  }
  log_warning("localization: unknown language \"{}\"", name);
  return false;
}

bool Localization::set_language_code(std::string_view code, bool remember) {
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].code == code) return set_language(languages_[i].name, code, remember);
  }
  log_warning("localization: unknown language code \"{}\"", code);
  return false;
}

bool Localization::set_language(std::string_view name, std::string_view code, bool remember) {
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].name == name && languages_[i].code == code) {
      // Compares with the language in effect, not with current_. With current_ at -1 the first
      // language is already in use, so choosing it sets the index to 0 but raises no event.
      const bool changed = current() != &languages_[i];
      current_ = int(i);
      if (remember) prefs().set_string(kLanguageSetting, std::string(code));
      // Raised last, so that handlers which look up terms or read the setting already see the new
      // language.
      if (changed) language_changed.raise();
      return true;
    }
  }
  log_warning("localization: unknown language \"{}\" ({})", name, code);
  return false;
}

void Localization::restore_language() {
  std::string code = prefs().get_string(kLanguageSetting, "");
  // Testing the code first lets a remembered language that no longer has a table fall through to
  // the first one without a warning.
  if (!code.empty() && find_code(code)) {
    // The code has just been read from the settings, so it is not written back.
    set_language_code(code, false);
    return;
  }
  current_ = languages_.empty() ? -1 : 0;
}

const Localization::Language* Localization::current() const {
  if (languages_.empty()) return nullptr;
  // Covers both -1 and an index past the end, so a non-empty list yields a language whatever
  // current_ holds.
  if (current_ < 0 || size_t(current_) >= languages_.size()) return &languages_.front();
  return &languages_[size_t(current_)];
}
Localization::Language* Localization::current() {
  return const_cast<Language*>(static_cast<const Localization*>(this)->current());
}

Localization::Language* Localization::find_code(std::string_view code) {
  for (auto& l : languages_) {
    if (l.code == code) return &l;
  }
  return nullptr;
}

const Localization::Language* Localization::language_by_code(std::string_view code) const {
  return const_cast<Localization*>(this)->find_code(code);
}

std::string Localization::current_language() const {
  const Language* l = current();
  return l ? l->name : std::string();
}
std::string Localization::current_language_code() const {
  const Language* l = current();
  return l ? l->code : std::string();
}

std::vector<std::string> Localization::language_names() const {
  std::vector<std::string> out;
  for (const auto& l : languages_) out.push_back(l.name);
  return out;
}
std::vector<std::string> Localization::language_codes() const {
  std::vector<std::string> out;
  for (const auto& l : languages_) out.push_back(l.code);
  return out;
}

TermLookup Localization::lookup(std::string_view key) const {
  const Language* l = current();
  // With no languages at all the term is missing, and nothing is logged.
  if (!l) return {TermStatus::missing, {}};
  return lookup(l->code, key);
}

TermLookup Localization::lookup(std::string_view code, std::string_view key) const {
  const Language* l = language_by_code(code);
  TermLookup out;
  if (l) {
    auto it = l->terms.find(key);
    if (it != l->terms.end()) {
      // An empty term exists, so it returns here and is never reported as missing; text_or() still
      // uses its fallback for it.
      out.status = it->second.empty() ? TermStatus::empty : TermStatus::found;
      out.text = it->second;
      return out;
    }
  }
  out.status = TermStatus::missing;
  // Designers want to hear of a missing term once, not every frame.
  std::string id = std::string(code) + "/" + std::string(key);
  // insert() reports true only the first time an id goes in, which limits the warning to once per
  // code and key until clear(). An unknown language code gets here too.
  if (reported_.insert(id).second) log_warning("localization: no term \"{}\" in {}", key, code.empty() ? "-" : code);
  return out;
}

std::string Localization::text_or(std::string_view key, std::string_view fallback) const {
  TermLookup t = lookup(key);
  if (t.found()) return t.text;
  return std::string(fallback);
}

bool Localization::add_term(std::string_view key, std::string_view text, bool replace) {
  Language* l = current();
  if (!l) return false;
  return add_term_in(l->code, key, text, replace);
}

bool Localization::add_term_in(std::string_view code, std::string_view key, std::string_view text, bool replace) {
  Language* l = find_code(code);
  if (!l) return false;
  auto it = l->terms.find(key);
  if (it == l->terms.end()) {
    l->terms.emplace(std::string(key), std::string(text));
  } else if (replace) {
    it->second = std::string(text);
  }
  // Success means the language exists: the result is true even when `replace` is false and the old
  // text was kept.
  return true;
}

bool Localization::remove_term(std::string_view key) {
  Language* l = current();
  if (!l) return false;
  auto it = l->terms.find(key);
  if (it == l->terms.end()) return false;
  l->terms.erase(it);
  return true;
}

std::string Localization::to_upper(std::string_view text) const { return to_upper(text, current_language_code()); }

std::string Localization::to_upper(std::string_view text, std::string_view language_code) {
  // ICU works on UTF-16, so the text is converted from UTF-8 here and back again below.
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
  std::string code(language_code);
  // ICU locale ids are written with underscores: "tr-TR" becomes "tr_TR".
  std::replace(code.begin(), code.end(), '-', '_');
  // The mapping depends on the locale and can change the length: "i" becomes "İ" for "tr" but "I"
  // for "en", and "ß" becomes "SS".
  u.toUpper(icu::Locale(code.c_str()));
  std::string out;
  u.toUTF8String(out);
  return out;
}

void Localization::clear() {
  languages_.clear();
  current_ = -1;
  // Forgetting the reported ids lets tables loaded afterwards warn about their missing terms
  // afresh.
  reported_.clear();
}

}  // namespace eng
