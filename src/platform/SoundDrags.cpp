/*
 * Packs a drag's source tag as UTF-8 bytes under its kind's data type, and returns it only for a
 * non-null source and a matching type.
 */
#include "SoundDrags.h"

#include <QMimeData>

namespace SoundDrags {

QString mimeType(Kind kind)
{
    return kind == Kind::Program ? ProgramType : ComboType;
}

QMimeData *make(Kind kind, const QString &tag)
{
    auto *data = new QMimeData;
    data->setData(mimeType(kind), tag.toUtf8());
    return data;
}

QString tagOf(const QMimeData *data, const QObject *dragSource, Kind kind)
{
    if (!data || !dragSource || !data->hasFormat(mimeType(kind)))
        return QString();
    return QString::fromUtf8(data->data(mimeType(kind)));
}

} // namespace SoundDrags
