#include "app/LazyPage.h"

namespace quintavio {

void LazyPage::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    buildControls();
    // Controls made inside a page already on view stay hidden until shown; those the
    // page hid on purpose stay hidden.
    if (isVisible()) {
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    Q_EMIT built();
}

void LazyPage::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

} // namespace quintavio
