#pragma once

#include <QWidget>

#include <array>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quintavio {

class ClickLabel;

// The "Calcoli Matematici" page: twenty headers around a ten-by-ten grid, worked out in
// sum or in difference when a header is confirmed with Enter, and the presence scale
// that colours the grid by how often each value occurs.
class GridPage : public QWidget
{
    Q_OBJECT

public:
    explicit GridPage(QWidget *parent = nullptr);

    QLineEdit *header(int h) const { return m_headers.at(size_t(h - 1)); }             // 1..20
    QLabel *gridCell(int n) const { return m_gridCells.at(size_t(n - 1)); }            // 1..100
    ClickLabel *scaleLabel(int slot) const { return m_scaleLabels.at(size_t(slot - 1)); } // 1..6

protected:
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
