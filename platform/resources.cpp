/*
 * Looks up data blocks and strings compiled into the Qt resource system, each under its numeric id
 * as the file name.
 */
#include "platform/resources.h"

#include <QFile>
#include <QResource>
#include <QString>

std::optional<TResourceBytes> FindRcData(int id) {
    const QResource resource(QStringLiteral(":/rcdata/%1").arg(id));
    if (!resource.isValid()) return std::nullopt;
    // Stored uncompressed, so the bytes lie in the executable itself.
    if (resource.compressionAlgorithm() != QResource::NoCompression) return std::nullopt;
    // The pointer refers to the resource data in place, without a copy; compressed data would need
    // unpacking first.
    return TResourceBytes{reinterpret_cast<const uint8_t*>(resource.data()), static_cast<uint32_t>(resource.size())};
}

UnicodeString LoadStringResource(int id) {
    QFile file(QStringLiteral(":/strings/%1").arg(id));
    // A missing string gives the empty text; present bytes are read as UTF-8.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).toStdU16String();
}
