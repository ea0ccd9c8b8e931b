#include "app/Focus/FocusLauncher.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace nimbrel {

FocusLauncher& FocusLauncher::shared() {
    static FocusLauncher* launcher = new FocusLauncher(qApp);
    return *launcher;
}

FocusLauncher* FocusLauncher::create(QQmlEngine*, QJSEngine*) {
    FocusLauncher* launcher = &shared();
    QJSEngine::setObjectOwnership(launcher, QJSEngine::CppOwnership);
    return launcher;
}

void FocusLauncher::setOpener(std::function<void()> opener) {
    const bool was = available();
    m_opener = std::move(opener);
    if (was != available())
        emit availableChanged();
}

void FocusLauncher::open() {
    if (m_opener)
        m_opener();
}

} // namespace nimbrel
