#include "toolkit/Language.h"

#include <cstdlib>
#include <ostream>

namespace tk {

namespace {

// The language part of a locale name: "ru" of "ru_RU.UTF-8@x".
std::string_view LanguagePart(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

// The name of the language the application's code writes its texts in: what a missing
// catalogue leaves.
std::string WrittenLanguage(const AppInfo& app) {
    for (const AppLanguage& l : app.languages)
        if (l.catalogue.empty()) return l.name;
    return "the language they are written in";
}

}  // namespace

std::optional<std::size_t> LanguageFromCode(const AppInfo& app, std::string_view code) {
    for (std::size_t i = 0; i < app.languages.size(); ++i)
        if (app.languages[i].code == code) return i;
    return std::nullopt;
}

std::size_t LanguageFromEnvironment(const AppInfo& app,
                                    const std::function<const char*(const char*)>& getenv) {
    constexpr std::size_t kFirst = 0;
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
    if (locale.empty() || locale == "C" || locale == "POSIX") return kFirst;
    std::string_view list = value("LANGUAGE");
    const bool listed = !list.empty();
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        // An entry the application has no language for is passed over, as gettext passes over
        // one it has no catalogue for.
        if (const std::optional<std::size_t> l = LanguageFromCode(app, LanguagePart(entry)))
            return *l;
    }
    // A LANGUAGE that names none of the application's languages gets the first.
    if (listed) return kFirst;
    return LanguageFromCode(app, LanguagePart(locale)).value_or(kFirst);
}

std::size_t LanguageFromEnvironment(const AppInfo& app) {
    return LanguageFromEnvironment(app, [](const char* name) { return std::getenv(name); });
}

std::string CataloguePath(const std::string& localeFolder, const AppLanguage& language,
                          const AppInfo& app) {
    return localeFolder + language.catalogue + "/LC_MESSAGES/" + app.id + ".mo";
}

Catalogue LoadCatalogue(const std::string& localeFolder, const AppLanguage& language,
                        const AppInfo& app, std::ostream& warnings) {
    if (language.catalogue.empty()) return {};
    const std::string path = CataloguePath(localeFolder, language, app);
    std::string why;
    Catalogue c = Catalogue::Load(path, &why);
    if (c.Empty()) {
        if (why.empty()) why = "holds no texts";
        warnings << app.title << ": " << path << ": " << why << "; the texts are shown in "
                 << WrittenLanguage(app) << "\n";
    }
    return c;
}

}  // namespace tk
