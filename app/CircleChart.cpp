#include "app/CircleChart.h"

#include "common/Error.h"
#include "stats/History.h"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quintavio {

namespace {

// The circle inside an area: its centre and radius, room left round it for the numbers.
struct Geometry
{
    QPointF centre;
    double radius = 0;

    explicit Geometry(const QRectF &area, double labelRoom)
        : centre(area.center())
        , radius(std::max(10.0, std::min(area.width(), area.height()) / 2 - labelRoom))
    {
    }
    // Number n at `scale` times the radius: 1 at the top, clockwise.
    QPointF at(int n, double scale = 1) const
    {
        const double angle = (-90.0 + (n - 1) * 4.0) * std::numbers::pi / 180.0;
        return centre + QPointF(std::cos(angle), std::sin(angle)) * radius * scale;
    }
};

double labelRoom(const QFontMetricsF &metrics)
{
    return metrics.horizontalAdvance(QStringLiteral("00")) + metrics.height() * 1.6;
}

const QColor kWheelColours[2] = {QColor(0x1f, 0x5f, 0xbf), QColor(0xd9, 0x6c, 0x00)};

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0;
    const QPointF nearest = a + ab * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

} // namespace

CircleChart::CircleChart(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QColor CircleChart::figureColour(stats::FigureShape shape)
{
    switch (shape) {
    case stats::FigureShape::Diametrali:
    case stats::FigureShape::Distanza:
        return QColor(0x8e, 0x24, 0xaa);
    case stats::FigureShape::TerzinaSimmetrica:
        return QColor(0x00, 0x89, 0x7b);
    case stats::FigureShape::Rettangolo:
        return QColor(0xc6, 0x28, 0x28);
    case stats::FigureShape::Pentagono:
        return QColor(0x2e, 0x7d, 0x32);
    case stats::FigureShape::Esagono:
        return QColor(0x6d, 0x4c, 0x41);
    case stats::FigureShape::Ennagono:
    case stats::FigureShape::Decagono:
        return QColor(0xf9, 0xa8, 0x25);
    }
    return Qt::black;
}

void CircleChart::setDraw(std::vector<Mark> marks, std::vector<stats::FoundFigure> figures)
{
    m_marks = std::move(marks);
    m_figures = std::move(figures);
    std::vector<int> numbers;
    for (const Mark &m : m_marks)
        numbers.push_back(m.number);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    m_chords.clear();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        for (std::size_t j = i + 1; j < numbers.size(); ++j)
            m_chords.push_back({numbers[i], numbers[j], stats::circleDistance(numbers[i], numbers[j])});
    }
    update();
}

void CircleChart::setDiametersShown(bool shown)
{
    m_diameters = shown;
    update();
}

QPointF CircleChart::numberPoint(int n) const
{
    return Geometry(QRectF(rect()), labelRoom(QFontMetricsF(font()))).at(n);
}

std::optional<CircleChart::Chord> CircleChart::chordAt(QPointF point) const
{
    const Geometry g(QRectF(rect()), labelRoom(QFontMetricsF(font())));
    std::optional<Chord> best;
    double bestDistance = 4.0;
    for (const Chord &c : m_chords) {
        const double d = distanceToSegment(point, g.at(c.from), g.at(c.to));
        if (d <= bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

QString CircleChart::toolTipAt(QPointF point) const
{
    const Geometry g(QRectF(rect()), labelRoom(QFontMetricsF(font())));
    const double near = QFontMetricsF(font()).height() * 0.6;
    QStringList places;
    int number = 0;
    for (const Mark &m : m_marks) {
        const QPointF p = g.at(m.number);
        if (std::hypot(point.x() - p.x(), point.y() - p.y()) <= near) {
            number = m.number;
            places << QStringLiteral("%1 %2º estratto").arg(stats::wheelName(m.wheel)).arg(m.position);
        }
    }
    if (number > 0)
        return QStringLiteral("%1: %2").arg(number).arg(places.join(QStringLiteral(", ")));
    if (const std::optional<Chord> c = chordAt(point))
        return QStringLiteral("%1 – %2: distanza %3").arg(c->from).arg(c->to).arg(c->distance);
    return {};
}

bool CircleChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void CircleChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCircle(painter, QRectF(rect()));
}

void CircleChart::paintCircle(QPainter &painter, const QRectF &area) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    small.setPointSizeF(std::max(6.0, (small.pointSizeF() > 0 ? small.pointSizeF() : 9.0) * 0.85));
    painter.setFont(small);
    const QFontMetricsF metrics(small);
    const Geometry g(area, labelRoom(metrics));
    const QColor ink = palette().color(QPalette::WindowText);

    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(g.centre, g.radius, g.radius);
    if (m_diameters) {
        painter.setPen(QPen(QColor(150, 150, 150), 0.6, Qt::DotLine));
        for (int n = 1; n <= stats::kWidestDistance; ++n)
            painter.drawLine(g.at(n), g.at(n + stats::kWidestDistance));
    }
    // The numbers round the circle: a tick each, the number beside it (every fifth in bold
    // when the circle is small).
    const bool crowded = g.radius * 2 * std::numbers::pi / highestNumber < metrics.height() * 0.9;
    for (int n = 1; n <= highestNumber; ++n) {
        painter.setPen(QPen(ink, n % 5 == 0 ? 1.2 : 0.6));
        painter.drawLine(g.at(n, 0.97), g.at(n, 1.03));
        if (crowded && n % 5 != 0 && n != 1)
            continue;
        const QString text = QString::number(n);
        const QPointF p = g.at(n, 1 + (metrics.height() * 0.9) / g.radius);
        const QRectF box(p.x() - metrics.horizontalAdvance(text) / 2, p.y() - metrics.height() / 2,
                         metrics.horizontalAdvance(text), metrics.height());
        painter.drawText(box, Qt::AlignCenter, text);
    }
    // Chords, thin, under the figures.
    painter.setPen(QPen(QColor(120, 120, 120), 0.8));
    for (const Chord &c : m_chords)
        painter.drawLine(g.at(c.from), g.at(c.to));
    // Figures over the chords, in colour, closed round the circle.
    for (const stats::FoundFigure &f : m_figures) {
        QPainterPath path;
        for (std::size_t i = 0; i < f.numbers.size(); ++i) {
            if (i == 0)
                path.moveTo(g.at(f.numbers[i]));
            else
                path.lineTo(g.at(f.numbers[i]));
        }
        if (f.numbers.size() > 2)
            path.closeSubpath();
        QColor fill = figureColour(f.figure.shape);
        fill.setAlpha(40);
        painter.setBrush(f.numbers.size() > 2 ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.setPen(QPen(figureColour(f.figure.shape), 2.6));
        painter.drawPath(path);
    }
    // Each chord's distance at its middle, over the figures' lines.
    for (const Chord &c : m_chords) {
        const QPointF middle = (g.at(c.from) + g.at(c.to)) / 2;
        const QString text = QString::number(c.distance);
        const QRectF box(middle.x() - metrics.horizontalAdvance(text) / 2 - 2, middle.y() - metrics.height() / 2,
                         metrics.horizontalAdvance(text) + 4, metrics.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(QColor(50, 50, 50));
        painter.drawText(box, Qt::AlignCenter, text);
    }
    // The marked numbers: a disc for the first wheel, a ring for the second, the position
    // inside.
    const double dot = std::max(7.0, metrics.height() * 0.62);
    for (const Mark &m : m_marks) {
        const QPointF p = g.at(m.number);
        const QColor colour = kWheelColours[m.second ? 1 : 0];
        const double size = m.second ? dot * 1.35 : dot;
        painter.setPen(QPen(colour, m.second ? 2.4 : 1));
        painter.setBrush(m.second ? QBrush(QColor(255, 255, 255, 220)) : QBrush(colour));
        painter.drawEllipse(p, size, size);
        painter.setPen(m.second ? colour : QColor(Qt::white));
        painter.drawText(QRectF(p.x() - dot, p.y() - dot, 2 * dot, 2 * dot), Qt::AlignCenter, QString::number(m.position));
    }
    painter.restore();
}

QImage CircleChart::picture() const
{
    const qreal scale = 2;
    QImage image(size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintCircle(painter, QRectF(QPointF(0, 0), QSizeF(size())));
    painter.end();
    return image;
}

void CircleChart::savePicture(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Impossibile scrivere %1: %2").arg(path, file.errorString()));
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Ciclometria"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        QPainter painter(&pdf);
        const QRectF page(0, 0, pdf.width(), pdf.height());
        const double side = std::min(page.width(), page.height());
        // Painted at the widget's own size, scaled up to fill the page's width.
        const double scale = side / std::max(1, std::min(width(), height()));
        painter.scale(scale, scale);
        paintCircle(painter, QRectF(0, 0, page.width() / scale, page.width() / scale));
        painter.end();
    } else if (!picture().save(&file, "PNG")) {
        file.cancelWriting();
        throw Error(QStringLiteral("Impossibile scrivere l'immagine %1").arg(path));
    }
    if (!file.commit())
        throw Error(QStringLiteral("Impossibile salvare %1: %2").arg(path, file.errorString()));
}

QSize CircleChart::sizeHint() const
{
    const int side = fontMetrics().height() * 32;
    return {side, side};
}

QSize CircleChart::minimumSizeHint() const
{
    const int side = fontMetrics().height() * 14;
    return {side, side};
}

} // namespace quintavio
