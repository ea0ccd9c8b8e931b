#pragma once

#include "app/Settings/SettingsBound.h"

#include <QVariantList>

namespace nimbrel {

// The Layout tab's "Expanded island" section and its navigation: the order of the enabled
// nook widgets, the widgets per page, and the swipeable miniature of the nook's pages. The
// pane's view state (the section shown, the page of the miniature) lives here, not in the
// settings.
class LayoutPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Section section READ section WRITE setSection NOTIFY sectionChanged)
    // The enabled widgets in their order, the list the user reorders: maps {id, label}.
    Q_PROPERTY(QVariantList enabledRows READ enabledRows NOTIFY changed)
    // The nook's pages, each a list of maps {symbol, label}.
    Q_PROPERTY(QVariantList pages READ pages NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(int shownPage READ shownPage NOTIFY pageChanged)
    Q_PROPERTY(int nookPerPage READ nookPerPage NOTIFY changed)

public:
    enum class Section { Island, StatusCorner };
    Q_ENUM(Section)

    explicit LayoutPaneModel(QObject* parent = nullptr);

    Section section() const { return m_section; }
    void setSection(Section section);

    // Whether a nook widget is switched on for the list (the Pokémon tile needs the game
    // too; the agent monitor counts whether or not an agent is active).
    bool isEnabled(NookWidget widget) const;
    NookWidgetList enabledWidgets() const;
    QVariantList enabledRows() const;
    QVariantList pages() const;
    int pageCount() const;
    // The page the miniature shows: the chosen page, kept within the pages.
    int shownPage() const;
    int previewPage() const { return m_previewPage; }
    int nookPerPage() const;

    // The list reports that the enabled widget at `from` must land at `to`: the enabled
    // widgets are stored in their new order, followed by the disabled ones in their stored
    // order. A `from` outside the list changes nothing; a `to` beyond it lands at an end.
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void setNookPerPage(int perPage);
    // A tap on a page dot.
    Q_INVOKABLE void showPage(int page);
    // A drag on the miniature, `translation` points sideways, ended over a strip `width`
    // wide: beyond a fifth of the width it turns to the next or previous page.
    Q_INVOKABLE void endPageDrag(qreal translation, qreal width);

    // The symbol of a nook widget in the miniature.
    static QString symbol(NookWidget widget);

signals:
    void sectionChanged();
    void pageChanged();

protected:
    void settingsUpdated() override;

private:
    Section m_section = Section::Island;
    int m_previewPage = 0;
    int m_lastPageCount = 1;
};

} // namespace nimbrel
