#pragma once
// Texts shown to the player, by term key, in the current language.
//
// Term tables are loaded from the content folder (data/localization/, one JSON file per
// language; the format is described in docs/content.md). Terms can also be added at run time.
// A lookup tells a missing term apart from an empty one, so that callers can fall back to the
// record's own text in both cases:
//
//   std::string name = eng::localization().text_or("Cargo_3_name", cargo.name);
//
// The current language is chosen by name or by code and remembered in the stored settings
// under "language" (its code).
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace eng {

enum class TermStatus { found, missing, empty };

struct TermLookup {
  TermStatus status = TermStatus::missing;
  std::string text;  // the term's text when found
  bool found() const { return status == TermStatus::found; }
};

class Localization {
 public:
  static constexpr const char* kLanguageSetting = "language";

  struct Language {
    std::string name;  // "English", "Russian"
    std::string code;  // "en", "ru"
    std::map<std::string, std::string, std::less<>> terms;
  };

  // Reads every *.json file of `dir` in name order; the first language read is the first
  // language (where design-time terms go). A file that cannot be read is logged and skipped.
  // Returns the number of tables read (several tables may add to one language).
  int load_directory(const std::filesystem::path& dir);
  // Reads one table from its text; false (logged, nothing changed) when it is malformed.
  // A table for a language already known (same code) adds to and replaces its terms.
  bool load_table(std::string_view text, std::string_view origin = "table");

  // Adds an empty language when it is not known yet; returns it.
  Language& add_language(std::string_view name, std::string_view code);

  // Chooses the current language. By name, by code, or both (the pair must name one known
  // language; an unknown name or code changes nothing and returns false). With `remember` the
  // code is kept in the stored settings for later runs.
  bool set_language_name(std::string_view name, bool remember = true);
  bool set_language_code(std::string_view code, bool remember = true);
  bool set_language(std::string_view name, std::string_view code, bool remember = true);
  // Takes the language remembered in the stored settings, else the first language.
  void restore_language();

  // Raised after the current language changed (not when the same one is chosen again); open
  // screens redraw their texts on it.
  Event<> language_changed;

  std::string current_language() const;
  std::string current_language_code() const;
  std::vector<std::string> language_names() const;
  std::vector<std::string> language_codes() const;
  const Language* language_by_code(std::string_view code) const;

  // A term in the current language.
  TermLookup lookup(std::string_view key) const;
  // A term in a given language (by code).
  TermLookup lookup(std::string_view code, std::string_view key) const;
  // The term's text, or `fallback` when it is missing or empty in the current language.
  std::string text_or(std::string_view key, std::string_view fallback) const;

  // Run-time terms. Into the current language (the first one while none is chosen), or into
  // the language of `code`. With `replace` false an existing term keeps its text. Returns
  // false when there is no such language.
  bool add_term(std::string_view key, std::string_view text, bool replace = true);
  bool add_term_in(std::string_view code, std::string_view key, std::string_view text, bool replace = true);
  bool remove_term(std::string_view key);

  // Upper case by the rules of the current language (Cyrillic, Turkish dotted i, German ß).
  std::string to_upper(std::string_view text) const;
  static std::string to_upper(std::string_view text, std::string_view language_code);

  // Drops every language and term (tests).
  void clear();

 private:
  Language* current();
  const Language* current() const;
  Language* find_code(std::string_view code);

  std::vector<Language> languages_;
  int current_ = -1;                                     // index into languages_, -1: none chosen (the first is used)
  mutable std::set<std::string, std::less<>> reported_;  // "code/key" already logged as missing
};

// The game's localisation. Until one is installed, a built-in empty one serves.
Localization& localization();
// Installs `loc` (not owned); nullptr restores the built-in one.
void install_localization(Localization* loc);

}  // namespace eng
