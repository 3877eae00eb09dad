#pragma once

#include "app/LazyPage.h"

#include <array>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quintavio {

class ClickLabel;

// The "Calcoli Matematici" page: twenty headers around a ten-by-ten grid, worked out in
// sum or in difference when a header is confirmed with Enter, and the presence scale
// that colours the grid by how often each value occurs. Built when first needed (see
// LazyPage): asking for a control builds the page.
class GridPage : public LazyPage
{
    Q_OBJECT

public:
    using LazyPage::LazyPage;

    QLineEdit *header(int h);      // 1..20
    QLabel *gridCell(int n);       // 1..100
    ClickLabel *scaleLabel(int slot); // 1..6

protected:
    void buildControls() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void clearHeaderLine(int header);
    void focusFirstColumnHeader();
    void recolourGrid();
    void toggleScaleColour(int slot); // 1..6, top to bottom

private:
    bool handleHeaderKey(int header, QKeyEvent *event); // true when the key is taken away
    void confirmHeaderLine(int header);

    std::array<QLineEdit *, 20> m_headers{};
    std::array<QLabel *, 100> m_gridCells{};
    std::array<ClickLabel *, 6> m_scaleLabels{};
    QRadioButton *m_sumMode = nullptr;
    QRadioButton *m_differenceMode = nullptr;
    QLineEdit *m_headerReachedByMouse = nullptr; // between the press and the release
};

} // namespace quintavio
