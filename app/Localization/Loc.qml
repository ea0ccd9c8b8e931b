pragma Singleton
import QtQml
import Nimbrel.Localization

// The texts for views, in the current interface language:
//   Text { text: Loc.t("common.cancel") }
//   Text { text: Loc.format("grid.pageOfPages", [page, pageCount]) }
// Each call reads Localization.revision, so the binding that made it is evaluated again
// when the language changes.
QtObject {
    readonly property string language: Localization.language
    readonly property var languages: Localization.languages

    function t(key) {
        return Localization.text(key, Localization.revision)
    }

    function format(key, args) {
        return Localization.format(key, args, Localization.revision)
    }

    // What a sound picker shows for the stored sound names (which stay its values).
    function soundLabels(names) {
        return Localization.soundLabels(names, Localization.revision)
    }

    // The form of the text for `count`; `args` fill the placeholders (the count alone fills
    // "{0}" when they are left out).
    function plural(key, count, args) {
        return Localization.plural(key, count, args === undefined ? [] : args,
                                   Localization.revision)
    }
}
