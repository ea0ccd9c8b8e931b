/*
 * Turns a pack folder into clips of frames. loadPackChecked runs the chain: it reads pet.json
 * within its cap, parses it, checks the sheet's path, decodes the sheet and cuts it by
 * transparency. Each stage hands on either a result or a PetRefusal, and the first refusal ends
 * the chain. The variants without a reason call the same code and drop it. No state is kept
 * between calls.
 */
#include "app/Pets/PetSpriteSlicer.h"

#include "platform/Storage/BoundedRead.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

namespace nimbrel {

// A cache key belongs to one image's data, so copies of a frame match while a second decode of the
// same sheet does not.
bool PetClip::operator==(const PetClip& other) const {
    if (frames.size() != other.frames.size())
        return false;
    for (qsizetype i = 0; i < frames.size(); ++i)
        if (frames[i].cacheKey() != other.frames[i].cacheKey())
            return false;
    return true;
}

namespace PetSpriteSlicer {

namespace {

// Reads an image only when its declared size is within the caps, and never lets the
// decoder allocate more than a capped sheet needs.
SheetRead decodeFrom(QIODevice& device) {
    QImageReader reader(&device);
    // The limit is in megabytes: 4096 × 4096 × 4 bytes are 64, and one more leaves room for
    // rounding.
    reader.setAllocationLimit(int((qint64(kMaxSheetSide) * kMaxSheetSide * 4) / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    // Some formats give no size before decoding, so an invalid size passes here and the decoded
    // image is measured again below.
    if (size.isValid() && (size.width() > kMaxSheetSide || size.height() > kMaxSheetSide))
        return {{}, PetRefusal::sheetTooLarge};
    QImage image = reader.read();
    if (image.isNull())
        return {{}, PetRefusal::sheetDamaged};
    if (image.width() > kMaxSheetSide || image.height() > kMaxSheetSide)
        return {{}, PetRefusal::sheetTooLarge};
    return {std::move(image), PetRefusal::none};
}

} // namespace

std::vector<std::pair<int, int>> segments(const std::vector<bool>& flags) {
    std::vector<std::pair<int, int>> runs;
    // A start of -1 means that no run is open. Flags 0 1 1 0 1 give [1, 3) and [4, 5); the second
    // is closed after the loop, as no false flag follows it.
    int start = -1;
    for (int i = 0; i < int(flags.size()); ++i) {
        if (flags[size_t(i)] && start < 0)
            start = i;
        else if (!flags[size_t(i)] && start >= 0) {
            runs.emplace_back(start, i);
            start = -1;
        }
    }
    if (start >= 0)
        runs.emplace_back(start, int(flags.size()));
    return runs;
}

Sliced sliceWithin(const QImage& image, int alphaThreshold, const SliceLimits& limits) {
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0)
        return {};
    // This format keeps alpha as the fourth byte of a pixel on every platform, which solid relies
    // on for its offset of 3.
    const QImage px = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (px.isNull())
        return {};
    auto solid = [&](int x, int y) {
        return int(px.constScanLine(y)[x * 4 + 3]) > alphaThreshold;
    };
    std::vector<bool> rows(size_t(h), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (solid(x, y)) {
                rows[size_t(y)] = true;
                break;
            }
    auto refused = [](PetRefusal why) {
        return Sliced{{}, why};
    };
    QList<PetFrames> clips;
    // Both totals run across all the bands, while the clip limit is tested for each band alone.
    qint64 frameCount = 0;
    qint64 frameBytes = 0;
    for (const auto& [top, bottom] : segments(rows)) {
        // Columns are judged within this band only, so the frames of one clip need not line up
        // with those of another. Every frame takes the band's full height, which keeps frames of
        // one clip equally tall.
        std::vector<bool> cols(size_t(w), false);
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < w; ++x)
                if (!cols[size_t(x)] && solid(x, y))
                    cols[size_t(x)] = true;
        const auto runs = segments(cols);
        // Counted before a single frame of the band is made.
        if (qint64(runs.size()) > limits.framesPerClip)
            return refused(PetRefusal::clipFrames);
        frameCount += qint64(runs.size());
        if (frameCount > limits.framesPerPack)
            return refused(PetRefusal::packFrames);
        // A frame of 64 × 64 pixels counts 64 × 64 × 4 + 256 = 16640 bytes.
        for (const auto& [left, right] : runs)
            frameBytes += qint64(right - left) * (bottom - top) * 4 + kFrameOverheadBytes;
        if (frameBytes > limits.frameBytes)
            return refused(PetRefusal::frameBytes);
        PetFrames frames;
        for (const auto& [left, right] : runs) {
            QImage frame = px.copy(left, top, right - left, bottom - top);
            if (!frame.isNull())
                frames.append(frame);
        }
        if (!frames.isEmpty())
            clips.append(frames);
    }
    return Sliced{std::move(clips), PetRefusal::none};
}

QList<PetFrames> slice(const QImage& image, int alphaThreshold) {
    return sliceWithin(image, alphaThreshold).clips;
}

std::optional<PetManifest> parseManifest(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue id = o.value(QLatin1String("id"));
    const QJsonValue name = o.value(QLatin1String("displayName"));
    const QJsonValue sheet = o.value(QLatin1String("spritesheetPath"));
    if (!id.isString() || !name.isString() || !sheet.isString())
        return std::nullopt;
    return PetManifest{id.toString(), name.toString(),
                       o.value(QLatin1String("description")).toString(), sheet.toString()};
}

bool isInsidePack(const QString& spritesheetPath) {
    // "art/cat.png" passes; "/cat.png", "../cat.png" and "art//cat.png" do not, the last because
    // it splits into an empty part.
    if (spritesheetPath.isEmpty() || spritesheetPath.startsWith(u'/') ||
        spritesheetPath.contains(QChar(0)))
        return false;
    const QStringList parts = spritesheetPath.split(u'/');
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

QImage decodeSheet(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kMaxSheetBytes)
        return {};
    // QBuffer wants a pointer to a mutable array. The copy shares its bytes with the argument
    // until one is changed.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return decodeFrom(buffer).image;
}

SheetRead readSheetChecked(const QString& path) {
    const QFileInfo info(path);
    // A FIFO or a device would be read for ever.
    if (!info.isFile())
        return {{}, PetRefusal::sheetUnreadable};
    if (info.size() > kMaxSheetBytes)
        return {{}, PetRefusal::sheetTooLarge};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, PetRefusal::sheetUnreadable};
    return decodeFrom(file);
}

QImage readSheetFile(const QString& path) {
    return readSheetChecked(path).image;
}

ManifestRead readManifestChecked(const QString& directory) {
    bool tooLarge = false;
    const std::optional<QByteArray> json = readWholeFile(
        QDir(directory).filePath(QStringLiteral("pet.json")), kMaxManifestBytes, &tooLarge);
    if (!json)
        return {std::nullopt,
                tooLarge ? PetRefusal::manifestTooLarge : PetRefusal::manifestUnreadable};
    // An empty pet.json was readable, so it counts as invalid and not as unreadable.
    auto manifest = json->isEmpty() ? std::nullopt : parseManifest(*json);
    if (!manifest)
        return {std::nullopt, PetRefusal::manifestInvalid};
    return {std::move(manifest), PetRefusal::none};
}

std::optional<PetManifest> readManifest(const QString& directory) {
    return readManifestChecked(directory).manifest;
}

// The manifest's id is not compared with the folder's name here; PetStore does that in reload and
// in fetchPack.
PackLoad loadPackChecked(const QString& directory, const SliceLimits& limits) {
    const ManifestRead read = readManifestChecked(directory);
    if (!read.manifest)
        return {std::nullopt, read.fault};
    const PetManifest& manifest = *read.manifest;
    // This must come before the join below, since QDir::filePath returns an absolute path
    // unchanged.
    if (!isInsidePack(manifest.spritesheetPath))
        return {std::nullopt, PetRefusal::sheetOutside};
    const SheetRead sheet = readSheetChecked(QDir(directory).filePath(manifest.spritesheetPath));
    if (sheet.image.isNull())
        return {std::nullopt, sheet.fault};
    Sliced sliced = sliceWithin(sheet.image, kAlphaThreshold, limits);
    // No clips and no refusal means that slicing ran but found nothing solid.
    if (sliced.clips.isEmpty())
        return {std::nullopt,
                sliced.refusal == PetRefusal::none ? PetRefusal::sheetEmpty : sliced.refusal};
    return {PetPack{manifest.id, manifest.displayName, std::move(sliced.clips), directory},
            PetRefusal::none};
}

std::optional<PetPack> loadPack(const QString& directory) {
    return loadPackChecked(directory).pack;
}

} // namespace PetSpriteSlicer
} // namespace nimbrel
