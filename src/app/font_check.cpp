#include "app/font_check.h"

#include <QFont>
#include <QFontInfo>

namespace FontCheck {

namespace {
std::function<QStringList()>& source() {
    static std::function<QStringList()> s;
    return s;
}

// The family that the font configuration gives for a name.
QString resolvedFamily(const QString& name) {
    QFont font(name);
    font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    return QFontInfo(font).family();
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
    QStringList names;
    const QString fallback = resolvedFamily(QStringLiteral("vek-rovuzu-no-such-font"));
    for (const QString& wanted : {QStringLiteral("helvetica"), QStringLiteral("courier")}) {
        const QString family = resolvedFamily(wanted);
        if (family.isEmpty())
            continue;
        if (family != fallback || family.compare(wanted, Qt::CaseInsensitive) == 0)
            names << wanted;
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
