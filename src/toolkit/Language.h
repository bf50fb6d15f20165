#pragma once
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/AppInfo.h"
#include "toolkit/Catalogue.h"

namespace tk {

// The application's languages are its AppInfo::languages, each known by its place in that list.

// The language a code names, as a settings file or a command line writes it ("en"); nothing for
// a code the application has no language for.
std::optional<std::size_t> LanguageFromCode(const AppInfo& app, std::string_view code);

// The language the desktop asks for, read as gettext reads it: the locale is the first set of
// LC_ALL, LC_MESSAGES and LANG; where that is "C" or "POSIX" (or none is set) it is the first
// language and LANGUAGE is not looked at; otherwise the first entry of the colon-separated
// LANGUAGE list that names a language the application has decides (none of them: the first
// language), or, with no LANGUAGE, the locale itself. A locale or an entry names a language by
// its part before '_', '.' or '@': "ru", "ru_RU", "ru_RU.UTF-8", "ru_UA@x" all name "ru".
// Whether the locale is generated on the machine does not matter. `getenv` gives a variable's
// value or null.
std::size_t LanguageFromEnvironment(const AppInfo& app,
                                    const std::function<const char*(const char*)>& getenv);
// The same from this process's environment.
std::size_t LanguageFromEnvironment(const AppInfo& app);

// Where a language's catalogue is in a locale folder (ending in '/').
std::string CataloguePath(const std::string& localeFolder, const AppLanguage& language,
                          const AppInfo& app);
// The catalogue of a language: empty for one that needs none (the texts as the code writes
// them); for another, read from the locale folder. A catalogue that is missing or damaged gives
// an empty one (the texts as written) and one line on `warnings` naming it.
Catalogue LoadCatalogue(const std::string& localeFolder, const AppLanguage& language,
                        const AppInfo& app, std::ostream& warnings);

}  // namespace tk
