#pragma once

#include <QWidget>

namespace quintavio {

// A page of the window that builds its controls only when they are first needed: when
// the page is first shown, when one of its controls is asked for, or when the window
// builds its remaining pages right after its first paint. Start-up then pays only for
// the page on view.
class LazyPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    bool isBuilt() const { return m_built; }

    // Builds the page's controls the first time; later calls do nothing.
    void ensureBuilt();

Q_SIGNALS:
    // The page's controls now exist (they joined the window's focus chain at its end).
    void built();

protected:
    virtual void buildControls() = 0;
    void showEvent(QShowEvent *event) override;

private:
    bool m_built = false;
};

} // namespace quintavio
