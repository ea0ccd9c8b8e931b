#include "app/Localization/BundledTexts.h"

#include "app/Localization/LocalizationLog.h"

#include <cstddef>

namespace nimbrel::L10n {

namespace detail {
// In the source that nimbrel_text_pack makes when the program is built.
extern const char kBundledPack[];
extern const std::size_t kBundledPackSize;
} // namespace detail

const TextPack& bundledTexts() {
    static const TextPack pack = [] {
        if (auto opened = TextPack::open(
                QByteArrayView(detail::kBundledPack, qsizetype(detail::kBundledPackSize))))
            return *opened;
        qCCritical(lcL10n,
                   "⚠️ L10n: the compiled-in texts do not open; keys are shown instead");
        static const QByteArray empty = *TextPack::build({});
        return *TextPack::open(empty);
    }();
    return pack;
}

} // namespace nimbrel::L10n
