#include "app/LazyPage.h"

#include "app/WidgetBuilding.h"

namespace quintavio {

void LazyPage::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    buildControls();
    build::showChildrenMadeLate(this);
    Q_EMIT built();
}

void LazyPage::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

} // namespace quintavio
