#include "platform/FileVersion.h"

#include <QFile>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The block: a 16-byte marker, then four little-endian 16-bit numbers. The marker is stored
// with every byte plus one, so the reader's own copy of it never matches a file's block.
constexpr std::array<char, 16> kShiftedMarker = {'W', 'F', 'M', 'N', 'P', 'S', 'B', '.', 'W', 'F',
                                                 'S', 'T', 'J', 'P', 'O', '.'};

std::array<char, 16> marker()
{
    std::array<char, 16> m{};
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = char(kShiftedMarker[i] - 1);
    return m;
}

struct VersionBlock
{
    char marker[16];
    uint16_t parts[4];
};

// The block built into every program that links this library.
[[gnu::used]] const VersionBlock kBuiltBlock = {
    {'V', 'E', 'L', 'M', 'O', 'R', 'A', '-', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '-'},
    {VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_VERSION_PATCH, VELMORA_VERSION_BUILD}};

QString versionText(const uint16_t parts[4])
{
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}

} // namespace

QString builtVersion()
{
    return versionText(kBuiltBlock.parts);
}

QString VerVersion(const QString& fileName)
{
    const QString none = QStringLiteral("0.0.0.0");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return none;
    const auto m = marker();
    const QByteArrayView needle(m.data(), qsizetype(m.size()));
    constexpr qsizetype chunk = 1 << 20;
    QByteArray window;
    while (!file.atEnd()) {
        // Keep the tail of the previous chunk so a block split between two reads is found.
        window = window.right(qsizetype(sizeof(VersionBlock)) - 1) + file.read(chunk);
        const qsizetype at = window.indexOf(needle);
        if (at >= 0 && at + qsizetype(sizeof(VersionBlock)) <= window.size()) {
            uint16_t parts[4];
            for (int i = 0; i < 4; ++i) {
                const auto* p = reinterpret_cast<const unsigned char*>(window.constData() + at + 16 + 2 * i);
                parts[i] = uint16_t(p[0] | (p[1] << 8));
            }
            return versionText(parts);
        }
    }
    return none;
}
