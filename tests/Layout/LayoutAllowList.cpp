#include "tests/Layout/LayoutAllowList.h"

#include <QRegularExpression>

namespace nimbrel::test::layout {

const std::vector<Allowance>& allowList() {
    static const std::vector<Allowance> list{};
    return list;
}

const Allowance* allowance(const Finding& finding) {
    for (const Allowance& entry : allowList()) {
        if (entry.kind != finding.kind)
            continue;
        const QRegularExpression view(
            QRegularExpression::anchoredPattern(QString::fromUtf8(entry.view)));
        const QRegularExpression item(
            QRegularExpression::anchoredPattern(QString::fromUtf8(entry.item)));
        if (view.match(finding.view).hasMatch() && item.match(finding.item).hasMatch())
            return &entry;
    }
    return nullptr;
}

} // namespace nimbrel::test::layout
