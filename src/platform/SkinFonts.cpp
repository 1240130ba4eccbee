#include "SkinFonts.h"

#include <QFontDatabase>

namespace Skin {

namespace {

QString sansFamily()
{
    static const QString family = [] {
        // Liberation Sans has the metrics of the sans font the layouts were made with.
        for (const QString &candidate : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
            if (QFontDatabase::hasFamily(candidate))
                return candidate;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

} // namespace

QFont font(const QString &family, int pixelSize, bool bold, bool italic)
{
    Q_UNUSED(family);
    QFont f(sansFamily());
    f.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace Skin
