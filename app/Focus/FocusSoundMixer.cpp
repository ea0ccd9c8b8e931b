/*
 * Mixes the room's background sounds: each layer has a voice that generates samples, a volume from
 * 0 to 1, and a place in one stored map. A change enters through setVolume(), which updates the
 * map and the voice, saves the map, and then starts or pauses the single output. Once started, the
 * output is given this mixer as its source, and renderInterleaved() adds up the voices for it. The
 * running and missing flags follow the result of each start, so their signals mark real changes.
 */
#include "app/Focus/FocusSoundMixer.h"

#include "app/Focus/FocusLog.h"
#include "app/Media/MediaStandIns.h"
#include "platform/Storage/UserDefaults.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {
using Color = AmbientVoice::Color;

struct LayerRow {
    const char* id;
    const char* nameKey;
    const char* icon;
    AmbientVoice::Params params;
};

// The order here is the order of the view and of onLayers(). The ids are also the keys of the
// stored volumes, so renaming one would leave its saved volume behind.
const LayerRow kLayers[] = {
    {"rain", "focus.sndRain", "cloud.rain.fill", {Color::white, 0.45, 0, 0, false, 0.5, 0x12345}},
    {"ocean",
     "focus.sndOcean",
     "water.waves",
     {Color::brown, 0.5, 0.1, 0.85, false, 0.9, 0x2A2A2A}},
    {"wind", "focus.sndWind", "wind", {Color::brown, 0.18, 0.06, 0.6, false, 0.9, 0x55AA55}},
    {"stream", "focus.sndStream", "leaf.fill", {Color::white, 0.7, 0.5, 0.2, false, 0.4, 0x99CC33}},
    {"fire", "focus.sndFire", "flame.fill", {Color::brown, 0.25, 0, 0, true, 0.7, 0xF1A2B3}},
    {"brown", "focus.sndBrown", "waveform", {Color::brown, 1.0, 0, 0, false, 0.8, 0xB0B0B}},
};

bool isNumber(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}
} // namespace

// Each voice is held by pointer, so it keeps its address when the vector grows or is moved.
std::vector<FocusSoundMixer::Layer> FocusSoundMixer::makeLayers() {
    std::vector<Layer> layers;
    for (const LayerRow& row : kLayers)
        layers.push_back({QString::fromLatin1(row.id), QString::fromLatin1(row.nameKey),
                          QString::fromLatin1(row.icon),
                          std::make_unique<AmbientVoice>(row.params)});
    return layers;
}

FocusSoundMixer::FocusSoundMixer(UserDefaults& defaults, std::unique_ptr<AmbientOutput> output,
                                 QObject* parent)
    : QObject(parent), m_defaults(defaults), m_output(std::move(output)), m_layers(makeLayers()) {
    // Restored volumes stay silent until the next change starts the output.
    const QVariant stored = m_defaults.value(QString::fromLatin1(kDefaultsKey));
    if (stored.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = stored.toMap();
        // All or nothing: one value that is not a number discards the whole stored map, and the
        // layers keep no restored volume.
        if (std::all_of(map.cbegin(), map.cend(), isNumber)) {
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                m_volumes.insert(it.key(), it.value().toDouble());
            for (Layer& layer : m_layers)
                layer.voice->setTargetVolume(m_volumes.value(layer.id, 0.0).toDouble());
        }
    }
}

// The output was started with this mixer as its source, so it is paused while the voices still
// exist.
FocusSoundMixer::~FocusSoundMixer() {
    if (m_output)
        m_output->pause();
}

FocusSoundMixer& FocusSoundMixer::shared() {
    // Owned by the application object through its parent, so the first call must come after that
    // object is created. The static holds only a pointer and deletes nothing at exit.
    static FocusSoundMixer* mixer =
        new FocusSoundMixer(UserDefaults::standard(), std::make_unique<LazyAmbientOutput>(), qApp);
    return *mixer;
}

FocusSoundMixer* FocusSoundMixer::create(QQmlEngine*, QJSEngine*) {
    FocusSoundMixer* mixer = &shared();
    // Without this the QML engine would take ownership of the singleton and could delete an object
    // that C++ code still uses.
    QJSEngine::setObjectOwnership(mixer, QJSEngine::CppOwnership);
    return mixer;
}

QVariantList FocusSoundMixer::layersForView() const {
    QVariantList out;
    for (const Layer& layer : m_layers)
        out.append(QVariantMap{{QStringLiteral("id"), layer.id},
                               {QStringLiteral("nameKey"), layer.nameKey},
                               {QStringLiteral("icon"), layer.icon}});
    return out;
}

double FocusSoundMixer::volume(const QString& id) const {
    return m_volumes.value(id, 0.0).toDouble();
}

bool FocusSoundMixer::anyOn() const {
    return std::any_of(m_volumes.cbegin(), m_volumes.cend(),
                       [](const QVariant& v) { return v.toDouble() > kOnThreshold; });
}

// Walks the layers, not the map, which is sorted by key: with rain and brown on, the result is
// rain, brown.
QStringList FocusSoundMixer::onLayers() const {
    QStringList out;
    for (const Layer& layer : m_layers)
        if (isOn(layer.id))
            out.append(layer.id);
    return out;
}

void FocusSoundMixer::setVolume(const QString& id, double value) {
    // Must be read before the new volume is stored, or a layer being switched on could not be told
    // from one already on.
    const bool wasOn = isOn(id);
    // A clamp lets NaN through, so it is turned into 0 first; 1.7 becomes 1 and -0.2 becomes 0.
    const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    m_volumes.insert(id, clamped);
    for (Layer& layer : m_layers) {
        if (layer.id == id) {
            layer.voice->setTargetVolume(clamped);
            break;
        }
    }
    emit volumesChanged();
    m_defaults.setValue(QString::fromLatin1(kDefaultsKey), m_volumes);
    if (anyOn()) {
        // Without an output, a slider moved within its range asks for none again.
        if (!m_outputMissing || (!wasOn && isOn(id)))
            startIfNeeded();
    } else if (m_running) {
        // No null check is needed: running is set only after a start on an existing output.
        m_output->pause();
        m_running = false;
        emit runningChanged();
    }
}

// Does nothing when already running or without an output object. A failed start is logged and
// announced once; repeated failures stay quiet until a start succeeds and clears the flag.
void FocusSoundMixer::startIfNeeded() {
    if (m_running || !m_output)
        return;
    QString error;
    if (!m_output->start(*this, &error)) {
        if (!m_outputMissing) {
            qCWarning(lcFocus, "⚠️ FocusSoundMixer: the sounds cannot play (%s)",
                      qUtf8Printable(error));
            m_outputMissing = true;
            emit outputMissingChanged();
        }
        return;
    }
    if (m_outputMissing) {
        qCInfo(lcFocus, "FocusSoundMixer: the output opened");
        m_outputMissing = false;
        emit outputMissingChanged();
    }
    m_running = true;
    emit runningChanged();
}

// Each voice advances once per frame, not once per channel, and the same sample goes to every
// channel: with two channels, frame 3 fills places 6 and 7. Layers adding up to 1.3 are cut to
// 1.0, the limit of the output range.
void FocusSoundMixer::renderInterleaved(float* out, long frames, int channels) noexcept {
    constexpr double rate = AmbientOutput::kSampleRate;
    for (long frame = 0; frame < frames; ++frame) {
        double sum = 0.0;
        for (const Layer& layer : m_layers)
            sum += layer.voice->render(rate);
        const float sample = float(std::clamp(sum, -1.0, 1.0));
        for (int c = 0; c < channels; ++c)
            out[frame * channels + c] = sample;
    }
}

} // namespace nimbrel
