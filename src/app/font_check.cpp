#include "app/font_check.h"

#include <fontconfig/fontconfig.h>
#include <future>
#include <iterator>
#include <memory>
#include <system_error>

namespace FontCheck {

namespace {
std::function<QStringList()>& source() {
    static std::function<QStringList()> s;
    return s;
}

// The family that the font configuration gives for a name, with a general family after it (as
// the toolkit asks for a font of that style when the name has none of its own): the best match's
// first family, found without opening a font file.
QString resolvedFamily(const QString& name, const char* generalFamily) {
    using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    const Pattern pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern)
        return {};
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(generalFamily));
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return {};
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

bool contains(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

std::future<QStringList>& early() {
    static std::future<QStringList> f;
    return f;
}

QStringList namesFromTheFontConfiguration() {
    // Only the two families asked for, each resolved as the font configuration resolves it
    // (an alias such as a metric-compatible family counts): listing every family installed
    // would scan every font on the machine before the first window. Asked of the font
    // configuration itself: the toolkit would open each family's font file to answer.
    //
    // A name has a family of its own when it resolves to another family than a name that no
    // font has, asked for in the same given style. Asked for in no style, each falls back to a
    // default of its own class (Courier to the monospace one, which stands for no Courier);
    // and a name's family may be a style's default too (Nimbus Sans where it is the only
    // sans-serif font): hence two styles, serif and monospace.
    const QString unknown = QStringLiteral("vek-rovuzu-no-such-font");
    const char* const styles[] = {"serif", "monospace"};
    QString fallbacks[std::size(styles)];
    for (std::size_t i = 0; i < std::size(styles); ++i)
        fallbacks[i] = resolvedFamily(unknown, styles[i]);
    QStringList names;
    for (const QString& wanted : {QStringLiteral("helvetica"), QStringLiteral("courier")}) {
        for (std::size_t i = 0; i < std::size(styles); ++i) {
            const QString family = resolvedFamily(wanted, styles[i]);
            if (family.compare(wanted, Qt::CaseInsensitive) == 0 ||
                (!family.isEmpty() && family != fallbacks[i])) {
                names << wanted;
                break;
            }
        }
    }
    return names;
}
} // namespace

void beginEarly() {
    if (early().valid())
        return;
    try {
        early() = std::async(std::launch::async, namesFromTheFontConfiguration);
    } catch (const std::system_error&) {
        // No thread to spare: the names are found when asked for.
    }
}

QStringList installedNames() {
    if (source())
        return source()();
    if (early().valid())
        return early().get();
    return namesFromTheFontConfiguration();
}

void setInstalledNamesSource(std::function<QStringList()> s) {
    source() = std::move(s);
}

QString missingFontsWarning(const QStringList& installed) {
    QStringList missing;
    if (!contains(installed, QStringLiteral("helvetica")))
        missing << QStringLiteral("\"Helvetica\"");
    if (!contains(installed, QStringLiteral("courier")))
        missing << QStringLiteral("\"Courier\"");
    if (missing.isEmpty())
        return {};
    const QString list = missing.join(QStringLiteral(", "));
    const QString first =
        missing.size() == 1
            ? QStringLiteral("La police ") + list +
                  QStringLiteral(
                      " n'est pas installée. Certains problèmes d'affichage peuvent se poser.")
            : QStringLiteral("Les polices ") + list +
                  QStringLiteral(
                      " ne sont pas installées. Certains problèmes d'affichage peuvent se poser.");
    return first + u'\r' +
           QStringLiteral(
               "Si vous voulez lancer VekDuvida malgré tout, cliquez sur \"Continuer\".");
}

} // namespace FontCheck
