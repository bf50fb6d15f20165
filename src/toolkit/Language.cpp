#include "toolkit/Language.h"

#include <cstdlib>
#include <ostream>

namespace tk {

namespace {

// The language part of a locale name: "ru" of "ru_RU.UTF-8@x".
std::string_view LanguagePart(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

}  // namespace

const char* CodeOf(Language language) {
    return language == Language::Russian ? "ru" : "en";
}

std::optional<Language> LanguageFromCode(std::string_view code) {
    if (code == "en") return Language::English;
    if (code == "ru") return Language::Russian;
    return std::nullopt;
}

Language LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    auto value = [&](const char* name) -> std::string_view {
        const char* v = getenv(name);
        return v ? std::string_view(v) : std::string_view();
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    // The C locale is asked for untranslated texts, whatever LANGUAGE says.
    if (locale.empty() || locale == "C" || locale == "POSIX") return Language::English;
    std::string_view list = value("LANGUAGE");
    const bool listed = !list.empty();
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        // An entry the game has no language for is passed over, as gettext passes over one
        // it has no catalogue for.
        if (const std::optional<Language> l = LanguageFromCode(LanguagePart(entry))) return *l;
    }
    // A LANGUAGE that names none of the game's languages gets the texts as written.
    if (listed) return Language::English;
    return LanguagePart(locale) == "ru" ? Language::Russian : Language::English;
}

Language LanguageFromEnvironment() {
    return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

std::string CataloguePath(const std::string& localeFolder, Language language, const AppInfo& app) {
    return localeFolder + CodeOf(language) + "/LC_MESSAGES/" + app.id + ".mo";
}

Catalogue LoadCatalogue(const std::string& localeFolder, Language language, const AppInfo& app,
                        std::ostream& warnings) {
    if (language == Language::English) return {};
    const std::string path = CataloguePath(localeFolder, language, app);
    std::string why;
    Catalogue c = Catalogue::Load(path, &why);
    if (c.Empty()) {
        if (why.empty()) why = "holds no texts";
        warnings << app.title << ": " << path << ": " << why
                 << "; the texts are shown in English\n";
    }
    return c;
}

}  // namespace tk
