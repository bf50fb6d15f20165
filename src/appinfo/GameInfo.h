#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "common/Actions.h"
#include "common/Fonts.h"
#include "common/Language.h"
#include "toolkit/AppInfo.h"
#include "toolkit/Catalogue.h"
#include "toolkit/Font.h"

// The game as the toolkit knows it: its name, the name its files are kept under (the settings
// folder, the catalogues), its actions with their settings names ("walk_left", "jump", ...)
// and default keys, the pad buttons that hold them, its languages and its default settings.
const tk::AppInfo& GameInfo();

// One of the game's languages as the toolkit knows it: its code ("en", "ru"), its own name
// ("English", "Русский") and its catalogue.
const tk::AppLanguage& Spoken(Language language);
// The language a code names ("en", "ru"); nothing for any other.
std::optional<Language> LanguageOfCode(std::string_view code);
// The language the desktop asks for (see tk::LanguageFromEnvironment); English where it asks
// for none of the game's. `getenv` gives a variable's value or null.
Language DesktopLanguage(const std::function<const char*(const char*)>& getenv);
Language DesktopLanguage();  // from this process's environment
// A language's catalogue from <localeFolder>/<code>/LC_MESSAGES/munchfall.mo: empty for
// English; a missing or damaged one is empty too, with one line on `warnings`.
tk::Catalogue LoadCatalogue(const std::string& localeFolder, Language language,
                            std::ostream& warnings);

// The game's own faces, for the font library: kFontFamily, then the bundled Comic Relief.
tk::FontFaces GameFaces();

// The game's scene, in pixels: what a window shows at 1x.
inline constexpr int kSceneWidth = 800;
inline constexpr int kSceneHeight = 600;
