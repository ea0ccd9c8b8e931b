import QtQuick
import QtQuick.Pdf

// A PDF document of the preview window, its pages scrolled one under the other.
PdfMultiPageView {
    id: view

    property alias source: document.source

    document: PdfDocument { id: document }
}
