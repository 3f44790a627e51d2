#include "app/font_check.h"

#include <QFont>
#include <QFontInfo>
#include <iterator>

namespace FontCheck {

namespace {
std::function<QStringList()>& source() {
    static std::function<QStringList()> s;
    return s;
}

// The family that the font configuration gives for a name asked for in a style, without the
// foundry that Qt adds when two foundries share a family name ("Nimbus Sans [UKWN]").
QString resolvedFamily(const QString& name, QFont::StyleHint style) {
    QFont font(name);
    font.setStyleHint(style, QFont::PreferMatch);
    QString family = QFontInfo(font).family();
    if (const qsizetype foundry = family.indexOf(QStringLiteral(" [")); foundry > 0)
        family.truncate(foundry);
    return family;
}

bool contains(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}
} // namespace

QStringList installedNames() {
    if (source())
        return source()();
    // Only the two families asked for, each resolved as the font configuration resolves it
    // (an alias such as a metric-compatible family counts): listing every family installed
    // would scan every font on the machine before the first window.
    //
    // A name has a family of its own when it resolves to another family than a name that no
    // font has, asked for in the same given style. Asked for in no style, each falls back to a
    // default of its own class (Courier to the monospace one, which stands for no Courier);
    // and a name's family may be a style's default too (Nimbus Sans where it is the only
    // sans-serif font): hence two styles, serif and monospace.
    const QString unknown = QStringLiteral("vek-rovuzu-no-such-font");
    const QFont::StyleHint styles[] = {QFont::Serif, QFont::Monospace};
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
