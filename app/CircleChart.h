#pragma once

#include "stats/CircleFigures.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace quintavio {

// The circle of 90: the numbers 1 to 90 round it (1 at the top, clockwise), the numbers of
// one or two wheels of a draw marked by wheel (filled for the first, ringed for the
// second) with their position, the chords between them labelled with their distance, the
// figures found drawn in colour over them, and the 45 diameters on request. Hovering a
// chord names its pair and distance; hovering a number names where it was drawn.
class CircleChart : public QWidget
{
    Q_OBJECT

public:
    // One marked number: drawn on `wheel` in `position` (1..5); `second` for the second
    // wheel chosen.
    struct Mark
    {
        int number = 0;
        int wheel = 0;
        int position = 0;
        bool second = false;
    };
    struct Chord
    {
        int from = 0;
        int to = 0;
        int distance = 0;
    };

    explicit CircleChart(QWidget *parent = nullptr);

    void setDraw(std::vector<Mark> marks, std::vector<stats::FoundFigure> figures);
    void setDiametersShown(bool shown);
    bool diametersShown() const { return m_diameters; }

    // Every pair of different marked numbers, ascending, with its distance.
    const std::vector<Chord> &chords() const { return m_chords; }
    const std::vector<stats::FoundFigure> &figures() const { return m_figures; }
    // The chord under a point of the widget (within a few pixels), the nearest first.
    std::optional<Chord> chordAt(QPointF point) const;
    // Where the centre of number n stands in the widget.
    QPointF numberPoint(int n) const;
    // The text of the tooltip at a point: a number's places, or a chord's pair and distance.
    QString toolTipAt(QPointF point) const;

    // The picture as shown, into `area` of any painter (the widget, an image, a PDF page).
    void paintCircle(QPainter &painter, const QRectF &area) const;
    // The picture at the widget's size (twice as sharp), white behind it.
    QImage picture() const;
    // Writes the picture as PNG, or as PDF when the path ends in .pdf, through QSaveFile:
    // nothing is left behind on failure. Throws Error saying why, in Italian.
    void savePicture(const QString &path) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The colour of a figure's lines.
    static QColor figureColour(stats::FigureShape shape);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::vector<Mark> m_marks;
    std::vector<stats::FoundFigure> m_figures;
    std::vector<Chord> m_chords;
    bool m_diameters = false;
};

} // namespace quintavio
