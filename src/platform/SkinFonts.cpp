#include "SkinFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>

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

namespace {

// A laid-out text and its font's ascent (the distance from its top to the
// baseline that drawText takes).
struct LaidOutText
{
    QStaticText text;
    qreal ascent = 0;
};

struct TextKey
{
    QString text;
    QString family;
    int pixelSize;
    bool bold;
    bool italic;
    qreal scaleX;
    qreal scaleY;
    bool operator==(const TextKey &) const = default;
};

size_t qHash(const TextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.family, key.pixelSize, key.bold, key.italic, key.scaleX, key.scaleY);
}

// Enough for every caption and value text of the panels; past it the cache
// starts afresh.
constexpr qsizetype MostTexts = 8192;

} // namespace

void drawText(QPainter &painter, QPointF baseline, const QString &text)
{
    if (text.isEmpty())
        return;
    const QFont &f = painter.font();
    const QTransform &t = painter.transform();
    // Only what changes the glyphs counts: the font and the scale.
    if (t.type() > QTransform::TxScale || f.pixelSize() <= 0) {
        painter.drawText(baseline, text);
        return;
    }
    static QHash<TextKey, LaidOutText> cache;
    const TextKey key{text, f.family(), f.pixelSize(), f.bold(), f.italic(), t.m11(), t.m22()};
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        if (cache.size() >= MostTexts)
            cache.clear();
        LaidOutText laidOut;
        laidOut.text.setText(text);
        laidOut.text.setTextFormat(Qt::PlainText);
        laidOut.text.prepare(QTransform::fromScale(t.m11(), t.m22()), f);
        laidOut.ascent = QFontMetricsF(f).ascent();
        found = cache.insert(key, laidOut);
    }
    painter.drawStaticText(QPointF(baseline.x(), baseline.y() - found->ascent), found->text);
}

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
