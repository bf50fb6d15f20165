#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/AppInfo.h"
#include "toolkit/Catalogue.h"

namespace tk {

// The languages the game speaks. English is the texts as the code writes them; every other
// language is a catalogue, <locale folder>/<code>/LC_MESSAGES/<application id>.mo.
enum class Language { English, Russian };

// "en", "ru".
const char* CodeOf(Language language);
// The language of a code as a settings file or a command line writes it ("en", "ru"); nothing
// for any other.
std::optional<Language> LanguageFromCode(std::string_view code);

// The language the desktop asks for, read as gettext reads it: the locale is the first set of
// LC_ALL, LC_MESSAGES and LANG; where that is "C" or "POSIX" (or none is set) it is English and
// LANGUAGE is not looked at; otherwise the first entry of the colon-separated LANGUAGE list
// that names a language the game has decides (none of them: English), or, with no LANGUAGE,
// the locale itself. "ru",
// "ru_RU", "ru_RU.UTF-8", "ru_UA@x" are Russian; anything else is English. Whether the locale
// is generated on the machine does not matter. `getenv` gives a variable's value or null.
Language LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv);
// The same from this process's environment.
Language LanguageFromEnvironment();

// Where a language's catalogue is in a locale folder (ending in '/').
std::string CataloguePath(const std::string& localeFolder, Language language, const AppInfo& app);
// The catalogue of a language: empty for English; for another, read from the locale folder. A
// catalogue that is missing or damaged gives an empty one (English) and one line on `warnings`
// naming it.
Catalogue LoadCatalogue(const std::string& localeFolder, Language language, const AppInfo& app,
                        std::ostream& warnings);

}  // namespace tk
